// Where the text of a report file goes while it is made, piece by piece: into a string, for
// callers that want the whole text, or through a buffer into the file's durable replacement,
// so that a report of any size never needs its whole text in memory. One thread.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "StorrowCore/DurableFile.h"

namespace Quillmere {

class ReportOutput {
 public:
  virtual ~ReportOutput() = default;
  virtual void append(std::string_view text) = 0;

  ReportOutput& operator<<(std::string_view text) {
    append(text);
    return *this;
  }
};

class StringOutput final : public ReportOutput {
 public:
  void append(std::string_view text) override { text_ += text; }
  std::string& text() { return text_; }

 private:
  std::string text_;
};

// The new content of `target`, put in place by commit() as ReportFileSystem::writeAtomically
// does (temporary, fsync, rename, folder fsync); until then `target` keeps its old content,
// and without a commit the temporary is removed.
class DurableReportFile final : public ReportOutput {
 public:
  // Throws FileSystemError when the temporary cannot be created.
  explicit DurableReportFile(const std::filesystem::path& target);
  void append(std::string_view text) override;
  // Throws FileSystemError (also for a failed write before it). Once only.
  void commit();

 private:
  void flush();

  std::optional<StorrowCore::DurableFileWriter> file_;
  std::string buffer_;
};

}  // namespace Quillmere
