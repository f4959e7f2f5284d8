// Files for the libraries built on the engine (the reports, the application's state files,
// the card signature): reading a file whose path may come from outside, whole with a cap or
// piece by piece, and replacing a file so that after a crash or a power cut it holds its old
// or its new content, never a part and never nothing.
// Every call goes through the engine's file-system seam, so descriptors are opened with
// O_CLOEXEC and without following a link in the last component, and loops handle short
// transfers and EINTR. Any thread; nothing is shared between calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "StorrowCore/Date.h"

namespace StorrowCore {

// Owns one descriptor and closes it on every way out.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor();

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }
  // Closes now; returns close's result (0 when nothing was open).
  int reset();

 private:
  int fd_ = -1;
};

// Why a file call failed: the path it concerned and errno as it was right after the call.
struct FileFailure {
  std::string path;
  int errorNumber = 0;
  // "path：system text", the engine's form.
  std::string text() const;
};

// A regular file opened for reading piece by piece: opened without following a link and
// without waiting on a FIFO (O_NONBLOCK), accepted only when it is a regular file.
class RegularFileReader {
 public:
  // The reader, or why not: the open's errno, EISDIR for a folder, EINVAL for any other
  // file that is not a regular one. Never throws.
  static std::variant<RegularFileReader, FileFailure> open(const std::filesystem::path& path) noexcept;

  // The size when the file was opened; it may still grow while it is read.
  std::uint64_t sizeAtOpen() const noexcept { return size_; }
  // Up to `length` bytes into `buffer`: the number read, 0 at the end, -1 with errno set on a
  // read error (EINTR is retried).
  long read(void* buffer, std::size_t length) noexcept;
  // `length` bytes from `offset` on (fewer only where the file ends first), going on after
  // short reads, without moving the read position: the number read, or -1 with errno set.
  long readAt(void* buffer, std::size_t length, std::uint64_t offset) noexcept;

  struct Status {
    std::uint64_t size = 0;
    Date modifiedAt;
  };
  // The open file's size and content modification time now; none when they cannot be read.
  std::optional<Status> status() const noexcept;

 private:
  RegularFileReader(FileDescriptor fd, std::uint64_t size) : fd_(std::move(fd)), size_(size) {}
  FileDescriptor fd_;
  std::uint64_t size_ = 0;
};

// The whole content of the regular file at `path`, opened as RegularFileReader does, or why
// not. A file that holds more than `maxBytes`, also one that grows past it while it is read,
// fails with EFBIG; nothing beyond the cap is kept in memory. Never throws (ENOMEM when memory
// runs out).
std::variant<std::string, FileFailure> readRegularFile(const std::filesystem::path& path,
                                                       std::uint64_t maxBytes) noexcept;

// Writes a new content for `target` in pieces and puts it in place at once: the bytes go to a
// hidden temporary ".<name>.<uuid>.tmp" in the same folder (created exclusively, mode 0666
// before the umask); commit() fsyncs and closes it, renames it over `target` and fsyncs the
// folder. Until commit() succeeds `target` keeps its old content; a writer destroyed without
// a successful commit() removes its temporary. A symbolic link at `target` is refused (ELOOP),
// neither followed nor replaced. Failures name `target` (the folder for the folder's fsync),
// the file the caller knows, never the temporary.
class DurableFileWriter {
 public:
  // The writer, or why the temporary could not be created. Never throws.
  static std::variant<DurableFileWriter, FileFailure> create(const std::filesystem::path& target) noexcept;
  DurableFileWriter(DurableFileWriter&& other) noexcept;
  DurableFileWriter& operator=(DurableFileWriter&&) = delete;
  DurableFileWriter(const DurableFileWriter&) = delete;
  DurableFileWriter& operator=(const DurableFileWriter&) = delete;
  ~DurableFileWriter();

  // Appends all of `length` bytes; false once any write failed (the failure is kept for
  // commit(), which then fails without touching `target`).
  bool write(const void* data, std::size_t length) noexcept;
  // Puts the written content in place. Nothing when it succeeded. On a failure before the
  // rename `target` is untouched and the temporary gone; a failure of the folder's fsync
  // (after the rename) leaves the new content in place, possibly not yet on the disk. A folder
  // that cannot be synced at all (EINVAL, ENOTSUP: some file systems) is not a failure. Once only.
  std::optional<FileFailure> commit() noexcept;

 private:
  DurableFileWriter(std::filesystem::path target, std::filesystem::path temporary, FileDescriptor fd)
      : target_(std::move(target)), temporary_(std::move(temporary)), fd_(std::move(fd)) {}
  std::filesystem::path target_;
  std::filesystem::path temporary_;  // empty once renamed or removed
  FileDescriptor fd_;
  std::optional<FileFailure> failure_;
};

// Makes the names made, renamed or removed in `folder` survive a power cut (fsync of the folder
// itself, a link at `folder` followed). Nothing when done, also when the file system cannot
// synchronise folders at all (EINVAL, ENOTSUP); otherwise `folder` and why. Never throws.
std::optional<FileFailure> flushFolder(const std::filesystem::path& folder) noexcept;

// Replaces `target` with `bytes` through a DurableFileWriter. Nothing when it succeeded; on a
// failure as DurableFileWriter::commit(). Never throws.
std::optional<FileFailure> writeFileDurably(const std::filesystem::path& target, std::string_view bytes) noexcept;

}  // namespace StorrowCore
