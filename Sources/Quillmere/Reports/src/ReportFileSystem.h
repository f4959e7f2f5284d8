// The report library's only contact with the operating system: folders, listings, atomic
// replacement of report files, reading a stored report piece by piece, a destination's status.
// Every descriptor is opened with O_CLOEXEC; loops handle short transfers and EINTR.
// Failures throw FileSystemError ("path：system text") with errno read at once.
// Any thread; nothing is shared between calls.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "StorrowCore/Date.h"

namespace Quillmere::ReportFileSystem {

// Creates `folder` and its missing parents (mode 0777 before the umask); an existing folder
// is fine. Throws FileSystemError; folders made before the failure stay.
void createDirectories(const std::filesystem::path& folder);

// The names in `folder` in the order the system gives them ("." and ".." left out).
// Throws FileSystemError.
std::vector<std::string> listDirectory(const std::filesystem::path& folder);

// Removes one file. Throws FileSystemError; a missing file is an error too (ENOENT).
void removeFile(const std::filesystem::path& path);

// True when something (of any type, links not followed) is at `path`.
bool exists(const std::filesystem::path& path);

// Replaces `target` with `content` so that a reader sees the old or the new file, never a
// part: writes a hidden temporary in the same folder, fsyncs it, renames it over `target` and
// fsyncs the folder. Throws FileSystemError; the temporary is removed on every way out and
// `target` keeps its old content unless the rename happened.
void writeAtomically(const std::filesystem::path& target, std::string_view content);

// A regular file opened for reading piece by piece (a stored report.json, whose path comes
// from history.json): opened without following a link and without waiting on a FIFO.
class InputFile {
 public:
  // No value when `path` cannot be opened or is not a regular file. Never throws.
  static std::optional<InputFile> open(const std::filesystem::path& path) noexcept;
  ~InputFile();
  InputFile(InputFile&& other) noexcept : fd_(other.fd_), size_(other.size_) { other.fd_ = -1; }
  InputFile& operator=(InputFile&&) = delete;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // The size when the file was opened; it may still grow while it is read.
  std::uint64_t sizeAtOpen() const noexcept { return size_; }
  // Up to `length` bytes into `buffer`: the number read, 0 at the end, -1 on a read error
  // (EINTR is retried).
  std::int64_t read(char* buffer, std::size_t length) noexcept;

 private:
  InputFile(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
  int fd_ = -1;
  std::uint64_t size_ = 0;
};

struct FileStatus {
  std::int64_t size = 0;
  StorrowCore::Date modifiedAt;
};
// Size and content modification time of the regular file at `path` (links not followed);
// no value when it cannot be read or is something else. Never throws.
std::optional<FileStatus> regularFileStatus(const std::filesystem::path& path) noexcept;

// A file opened for writing from the start (created or truncated, links not followed), for
// output that is produced in pieces (the PDF). Throws FileSystemError from open; write,
// sync and close report failures by returning false with `errorNumber` set.
class OutputFile {
 public:
  explicit OutputFile(const std::filesystem::path& path);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  bool write(const void* data, std::size_t length) noexcept;
  // fsync and close; the descriptor is gone afterwards whatever the result.
  bool syncAndClose() noexcept;
  // True once any write, sync or close failed.
  bool failed() const noexcept { return failed_; }
  int errorNumber() const noexcept { return errorNumber_; }

 private:
  int fd_ = -1;
  bool failed_ = false;
  int errorNumber_ = 0;
};

}  // namespace Quillmere::ReportFileSystem
