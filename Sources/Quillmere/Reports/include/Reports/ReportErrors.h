// The errors the report writer throws: its own two (domain "ReportExporter", codes 1 and 2)
// and file-system failures, whose text is the engine's form "path：system text".
// Callers show what() as the error's description. Values; safe to copy across threads.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace Quillmere {

class ReportExporterError : public std::runtime_error {
 public:
  static constexpr std::string_view domain = "ReportExporter";
  enum class Code : int {
    invalidTaskIdentifier = 1,  // "无效的报告任务编号"
    pdfNotCreated = 2,          // "无法创建 PDF 报告"
  };

  explicit ReportExporterError(Code code);
  Code code() const noexcept { return code_; }

 private:
  Code code_;
};

class FileSystemError : public std::runtime_error {
 public:
  // Takes errno as it was right after the failed call.
  FileSystemError(const std::filesystem::path& path, int errorNumber);

  const std::filesystem::path& path() const noexcept { return path_; }
  int errorNumber() const noexcept { return errorNumber_; }

 private:
  std::filesystem::path path_;
  int errorNumber_;
};

}  // namespace Quillmere
