#include "ReportFileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "Reports/ReportErrors.h"
#include "StorrowCore/Uuid.h"

namespace Quillmere::ReportFileSystem {
namespace {

constexpr int kOpenFlags = O_CLOEXEC;

[[noreturn]] void fail(const std::filesystem::path& path) { throw FileSystemError(path, errno); }

int retryOpen(const char* path, int flags, mode_t mode = 0) {
  int fd;
  do fd = ::open(path, flags | kOpenFlags, mode);
  while (fd < 0 && errno == EINTR);
  return fd;
}

// Closes on every way out of a scope.
struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
  int release() {
    int out = fd;
    fd = -1;
    return out;
  }
};

bool writeAll(int fd, const char* data, std::size_t length) {
  while (length > 0) {
    ssize_t written = ::write(fd, data, length);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    length -= static_cast<std::size_t>(written);
  }
  return true;
}

void syncFolder(const std::filesystem::path& folder) {
  Descriptor directory{retryOpen(folder.c_str(), O_RDONLY | O_DIRECTORY)};
  if (directory.fd < 0) fail(folder);
  if (::fsync(directory.fd) != 0 && errno != EINVAL) fail(folder);  // some file systems cannot sync folders
}

}  // namespace

void createDirectories(const std::filesystem::path& folder) {
  std::filesystem::path path = folder.lexically_normal();
  if (!path.has_relative_path()) return;  // the root
  if (path.filename().empty()) path = path.parent_path();  // "a/b/" names "a/b"
  struct stat status;
  if (::stat(path.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) return;
    errno = ENOTDIR;
    fail(path);
  }
  if (errno != ENOENT) fail(path);
  if (path.has_parent_path() && path.parent_path() != path) createDirectories(path.parent_path());
  if (::mkdir(path.c_str(), 0777) != 0) {
    int error = errno;
    // Someone else made it in between: fine when it is a folder.
    if (error == EEXIST && ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) return;
    throw FileSystemError(path, error);
  }
}

std::vector<std::string> listDirectory(const std::filesystem::path& folder) {
  int fd = retryOpen(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) fail(folder);
  DIR* directory = ::fdopendir(fd);
  if (directory == nullptr) {
    int error = errno;
    ::close(fd);
    throw FileSystemError(folder, error);
  }
  std::vector<std::string> names;
  for (;;) {
    errno = 0;
    dirent* entry = ::readdir(directory);
    if (entry == nullptr) {
      int error = errno;
      ::closedir(directory);
      if (error != 0) throw FileSystemError(folder, error);
      return names;
    }
    std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
}

void removeFile(const std::filesystem::path& path) {
  if (::unlink(path.c_str()) != 0) fail(path);
}

bool exists(const std::filesystem::path& path) {
  struct stat status;
  return ::lstat(path.c_str(), &status) == 0;
}

void writeAtomically(const std::filesystem::path& target, std::string_view content) {
  const std::filesystem::path folder = target.parent_path();
  std::string temporaryName = ".";
  temporaryName += target.filename().string();
  temporaryName += '.';
  temporaryName += StorrowCore::newUuidText();
  temporaryName += ".tmp";
  const std::filesystem::path temporary = folder / temporaryName;
  struct RemoveTemporary {
    const std::filesystem::path& path;
    bool armed = true;
    ~RemoveTemporary() {
      if (armed) ::unlink(path.c_str());
    }
  };

  Descriptor file{retryOpen(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666)};
  if (file.fd < 0) fail(temporary);
  RemoveTemporary guard{temporary};
  if (!writeAll(file.fd, content.data(), content.size())) fail(temporary);
  if (::fsync(file.fd) != 0) fail(temporary);
  if (::close(file.release()) != 0) fail(temporary);
  if (::rename(temporary.c_str(), target.c_str()) != 0) fail(target);
  guard.armed = false;
  syncFolder(folder);
}

std::optional<InputFile> InputFile::open(const std::filesystem::path& path) noexcept {
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
  Descriptor file{retryOpen(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK)};
  if (file.fd < 0) return std::nullopt;
  struct stat status;
  if (::fstat(file.fd, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return InputFile(file.release(), static_cast<std::uint64_t>(status.st_size));
}

InputFile::~InputFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::int64_t InputFile::read(char* buffer, std::size_t length) noexcept {
  for (;;) {
    ssize_t got = ::read(fd_, buffer, length);
    if (got >= 0) return got;
    if (errno != EINTR) return -1;
  }
}

std::optional<FileStatus> regularFileStatus(const std::filesystem::path& path) noexcept {
  struct stat status;
  if (::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return FileStatus{static_cast<std::int64_t>(status.st_size),
                    StorrowCore::dateFromTimespec(status.st_mtim.tv_sec, status.st_mtim.tv_nsec)};
}

OutputFile::OutputFile(const std::filesystem::path& path) {
  fd_ = retryOpen(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0666);
  if (fd_ < 0) fail(path);
}

OutputFile::~OutputFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool OutputFile::write(const void* data, std::size_t length) noexcept {
  if (fd_ < 0) return false;
  if (writeAll(fd_, static_cast<const char*>(data), length)) return true;
  errorNumber_ = errno;
  failed_ = true;
  return false;
}

bool OutputFile::syncAndClose() noexcept {
  if (fd_ < 0) return false;
  bool synced = ::fsync(fd_) == 0;
  if (!synced) errorNumber_ = errno;
  int fd = fd_;
  fd_ = -1;
  bool closed = ::close(fd) == 0;
  if (synced && !closed) errorNumber_ = errno;
  if (!synced || !closed) failed_ = true;
  return !failed_;
}

}  // namespace Quillmere::ReportFileSystem
