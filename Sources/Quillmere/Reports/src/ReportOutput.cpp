#include "ReportOutput.h"

#include <variant>

#include "Reports/ReportErrors.h"

namespace Quillmere {
namespace {

// Large enough that the system calls do not show in the writer's time, small enough to stay
// out of the way in memory.
constexpr std::size_t kBufferBytes = 1 << 18;

}  // namespace

DurableReportFile::DurableReportFile(const std::filesystem::path& target) {
  auto created = StorrowCore::DurableFileWriter::create(target);
  if (auto* failed = std::get_if<StorrowCore::FileFailure>(&created))
    throw FileSystemError(failed->path, failed->errorNumber);
  file_.emplace(std::move(std::get<StorrowCore::DurableFileWriter>(created)));
  buffer_.reserve(kBufferBytes);
}

void DurableReportFile::append(std::string_view text) {
  if (buffer_.size() + text.size() > kBufferBytes) {
    flush();
    if (text.size() >= kBufferBytes) {
      file_->write(text.data(), text.size());
      return;
    }
  }
  buffer_ += text;
}

void DurableReportFile::flush() {
  // A failed write is kept by the writer and reported by commit().
  if (!buffer_.empty()) file_->write(buffer_.data(), buffer_.size());
  buffer_.clear();
}

void DurableReportFile::commit() {
  flush();
  if (auto failure = file_->commit()) throw FileSystemError(failure->path, failure->errorNumber);
}

}  // namespace Quillmere
