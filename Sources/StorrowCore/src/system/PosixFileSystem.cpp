// The POSIX implementation of the engine's file-system seam. The only engine file that
// includes <fcntl.h>.
#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "StorrowCore/Uuid.h"
#include "system/FileSystem.h"

namespace StorrowCore::engine {
namespace {

// O_NOFOLLOW covers the last component only; links in earlier components are still followed, which
// is why openRefusingLinks exists.
int flagsFor(OpenFor how) {
  switch (how) {
    case OpenFor::read: return O_RDONLY | O_NOFOLLOW | O_CLOEXEC;
    case OpenFor::readNonBlocking: return O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    // O_EXCL makes an existing name fail with EEXIST, so neither create mode can reuse or truncate
    // a file.
    case OpenFor::createExclusive:
    case OpenFor::createShared: return O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    case OpenFor::directory: return O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    case OpenFor::pathOnly: return O_PATH | O_NOFOLLOW | O_CLOEXEC;
  }
  return O_RDONLY | O_NOFOLLOW | O_CLOEXEC;
}

// Matters only when a file is created, and the umask still applies: under 022, 0666 becomes 0644
// while 0600 stays 0600.
mode_t modeFor(OpenFor how) { return how == OpenFor::createShared ? 0666 : 0600; }

// Repeats a call that a signal interrupted. The call must return a negative value and set errno on
// failure, and repeating it must be harmless.
template <typename Call>
auto retryingEintr(Call call) {
  for (;;) {
    auto result = call();
    if (result >= 0 || errno != EINTR) return result;
  }
}

// The one POSIX instance, built on first use. Its address is also a test: methods compare `this`
// with it to learn whether a replacement is in use.
FileSystem& posixFileSystem() {
  static FileSystem instance;
  return instance;
}

// Null stands for the POSIX instance. The pointer owns nothing, so an installed object must
// outlive its installation.
std::atomic<FileSystem*> installed{nullptr};

// Set once the kernel said it has no openat2 (before 5.6) or does not know its flags.
std::atomic<bool> openat2Missing{false};

// openat2 refusing every link on the way, with the given open flags; ENOSYS once openat2 is
// known to be missing.
int openRefusingLinks(const std::string& path, int flags) {
  // Relaxed order is enough: the flag guards no other data, and a thread that misses it just makes
  // one more failing call.
  if (openat2Missing.load(std::memory_order_relaxed)) {
    errno = ENOSYS;
    return -1;
  }
  // Zeroed because openat2 rejects a non-zero mode when nothing is created, and non-zero fields
  // the kernel does not know.
  struct open_how how {};
  how.flags = static_cast<std::uint64_t>(flags);
  how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
  const long fd = retryingEintr([&] { return ::syscall(SYS_openat2, AT_FDCWD, path.c_str(), &how, sizeof how); });
  // All three become ENOSYS, so callers have one value to test, and later calls in this process
  // fail at once. Other errors, such as ELOOP for a link on the way, pass through and leave the
  // flag alone.
  if (fd < 0 && (errno == ENOSYS || errno == EINVAL || errno == E2BIG)) {
    openat2Missing.store(true, std::memory_order_relaxed);
    errno = ENOSYS;
  }
  return static_cast<int>(fd);
}

}  // namespace

int FileSystem::open(const std::string& path, OpenFor how) {
  return retryingEintr([&] { return ::open(path.c_str(), flagsFor(how), modeFor(how)); });
}

int FileSystem::openAt(int directoryFd, const std::string& name, OpenFor how) {
  return retryingEintr([&] { return ::openat(directoryFd, name.c_str(), flagsFor(how), modeFor(how)); });
}

// `name` inside the folder and `path` must mean the same file. The descriptor route stays with
// that folder even if it is renamed; a replacement instance is given the full path through open
// instead.
int FileSystem::openInFolder(int directoryFd, const std::string& name, const std::string& path, OpenFor how) {
  if (this != &posixFileSystem()) return open(path, how);
  return openAt(directoryFd, name, how);
}

int FileSystem::close(int fd) {
  // Linux closes the descriptor even when close reports EINTR: never retry.
  return ::close(fd);
}

// May return fewer bytes than asked or fail with EINTR; readFully deals with both.
long FileSystem::read(int fd, void* buffer, std::size_t length) { return ::read(fd, buffer, length); }
long FileSystem::readAt(int fd, void* buffer, std::size_t length, std::int64_t offset) {
  return ::pread(fd, buffer, length, offset);
}
long FileSystem::write(int fd, const void* buffer, std::size_t length) { return ::write(fd, buffer, length); }
int FileSystem::rewind(int fd) { return ::lseek(fd, 0, SEEK_SET) == 0 ? 0 : -1; }
int FileSystem::fsync(int fd) {
  return retryingEintr([&] { return ::fsync(fd); });
}

int FileSystem::syncFileSystem(int fd) { return ::syncfs(fd); }

// Finds the volume's journal thread through sysfs, starting from the descriptor's device number. A
// step that fails answers false, so false can also mean that the journal could not be determined.
bool FileSystem::commitsJournal(int fd) {
  if (this != &posixFileSystem()) return false;
  constexpr unsigned long ext4Magic = 0xEF53;  // EXT4_SUPER_MAGIC, also ext2 and ext3
  std::int64_t type = 0;
  struct stat status {};
  if (fileSystemType(fd, type) != 0 || static_cast<unsigned long>(type) != ext4Magic || ::fstat(fd, &status) != 0)
    return false;
  // The block device's name, as ext4 names the volume's folder in sysfs.
  char device[64];
  std::snprintf(device, sizeof device, "/sys/dev/block/%u:%u", major(status.st_dev), minor(status.st_dev));
  char target[4096];
  // readlink writes no terminator, so one byte is kept back for it.
  const ssize_t length = ::readlink(device, target, sizeof target - 1);
  if (length <= 0) return false;
  target[length] = '\0';
  const char* slash = std::strrchr(target, '/');
  // For device 8:1 whose link ends in "/sda1", this gives /sys/fs/ext4/sda1/journal_task.
  const std::string task = std::string("/sys/fs/ext4/") + (slash ? slash + 1 : target) + "/journal_task";
  // The journal's thread, or "<none>" on a volume without a journal.
  const int taskFd = ::open(task.c_str(), O_RDONLY | O_CLOEXEC);
  if (taskFd < 0) return false;
  char text[32] = {};
  const ssize_t got = ::read(taskFd, text, sizeof text - 1);
  ::close(taskFd);
  return got > 0 && text[0] >= '0' && text[0] <= '9';
}

// A replacement instance answers ENOSYS, just like a kernel without openat2, so callers need a
// single fallback.
int FileSystem::openWithoutLinks(const std::string& path, bool directory) {
  if (this != &posixFileSystem()) {
    errno = ENOSYS;
    return -1;
  }
  return systemOpenWithoutLinks(path, directory);
}

int FileSystem::openReadWithoutLinks(const std::string& path) {
  if (this != &posixFileSystem()) {
    errno = ENOSYS;
    return -1;
  }
  return openRefusingLinks(path, flagsFor(OpenFor::read));
}

// Has no instance check, so it asks the kernel even when called on a replacement.
int FileSystem::systemOpenWithoutLinks(const std::string& path, bool directory) {
  // No O_NOFOLLOW: with it, O_PATH would open a link in the last component itself, where
  // RESOLVE_NO_SYMLINKS refuses it without.
  return openRefusingLinks(path, O_PATH | O_CLOEXEC | (directory ? O_DIRECTORY : 0));
}

int FileSystem::lstat(const std::string& path, struct stat* status) { return ::lstat(path.c_str(), status); }
int FileSystem::fstat(int fd, struct stat* status) { return ::fstat(fd, status); }
int FileSystem::fstatAt(int directoryFd, const std::string& name, struct stat* status) {
  return ::fstatat(directoryFd, name.c_str(), status, AT_SYMLINK_NOFOLLOW);
}

// Fails with EEXIST when `to` exists. The kernel checks and renames in one step; an lstat before a
// plain rename would leave a gap in which `to` could appear.
int FileSystem::renameNoReplace(const std::string& from, const std::string& to) {
  return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
}
int FileSystem::rename(const std::string& from, const std::string& to) { return ::rename(from.c_str(), to.c_str()); }
int FileSystem::unlink(const std::string& path) { return ::unlink(path.c_str()); }
int FileSystem::mkdir(const std::string& path, mode_t mode) { return ::mkdir(path.c_str(), mode); }

// flock ties the lock to the open file description: duplicates of fd share it, while a second open
// of the file competes for it even within this process. Without `wait`, a busy lock fails with
// EWOULDBLOCK.
int FileSystem::lock(int fd, LockKind kind, bool wait) {
  const int operation = (kind == LockKind::exclusive ? LOCK_EX : LOCK_SH) | (wait ? 0 : LOCK_NB);
  return retryingEintr([&] { return ::flock(fd, operation); });
}

int FileSystem::listDirectory(int directoryFd, std::vector<DirectoryEntry>& entries) {
  // fdopendir takes over the descriptor it is given, so hand it a duplicate.
  int copy = ::fcntl(directoryFd, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) return -1;
  // The duplicate shares its read position with directoryFd, hence the rewind below; without it a
  // second listing could start at the end and come back empty.
  DIR* directory = ::fdopendir(copy);
  if (directory == nullptr) {
    int saved = errno;
    ::close(copy);
    errno = saved;
    return -1;
  }
  ::rewinddir(directory);
  entries.clear();
  for (;;) {
    // readdir returns null both at the end and on an error; only an errno cleared beforehand tells
    // them apart.
    errno = 0;
    dirent* entry = ::readdir(directory);
    if (entry == nullptr) {
      // closedir may overwrite errno. On a read error `entries` keeps the names gathered so far.
      int saved = errno;
      ::closedir(directory);
      if (saved != 0) {
        errno = saved;
        return -1;
      }
      return 0;
    }
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    entries.push_back({std::move(name)});
  }
}

int FileSystem::freeSpace(const std::string& path, std::uint64_t& bytes) {
  struct statvfs info {};
  if (::statvfs(path.c_str(), &info) != 0) return -1;
  // f_bavail leaves out blocks reserved for privileged users and counts in units of f_frsize: 1000
  // blocks of 4096 give 4,096,000 bytes.
  bytes = static_cast<std::uint64_t>(info.f_bavail) * static_cast<std::uint64_t>(info.f_frsize);
  return 0;
}

int FileSystem::fileSystemType(int fd, std::int64_t& type) {
  struct statfs info {};
  if (::fstatfs(fd, &info) != 0) return -1;
  type = static_cast<std::int64_t>(info.f_type);
  return 0;
}

int FileSystem::setModificationTime(int fd, std::int64_t seconds, std::int64_t nanoseconds) {
  struct timespec times[2];
  times[0].tv_sec = seconds;
  times[0].tv_nsec = nanoseconds;
  // futimens takes access time first, then modification time; both get the same value.
  times[1] = times[0];
  return ::futimens(fd, times);
}

// posix_fadvise returns its error number and leaves errno alone, so it is moved there to match the
// other methods. Offset 0 with length 0 means the whole file.
int FileSystem::adviseSequential(int fd) {
  int result = ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  if (result != 0) {
    errno = result;
    return -1;
  }
  return 0;
}

// Pages not yet written to disk stay cached, so sync fresh data first.
int FileSystem::dropCachedPages(int fd) {
  int result = ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  if (result != 0) {
    errno = result;
    return -1;
  }
  return 0;
}

int FileSystem::adviseWillNeed(int fd, std::int64_t offset, std::int64_t length) {
  int result = ::posix_fadvise(fd, offset, length, POSIX_FADV_WILLNEED);
  if (result != 0) {
    errno = result;
    return -1;
  }
  return 0;
}

// F_SETFL replaces the status flags as a set, so the current ones are read first. Under O_DIRECT
// many file systems demand aligned buffers, offsets and lengths.
int FileSystem::readPastCache(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0) return -1;
  return ::fcntl(fd, F_SETFL, flags | O_DIRECT);
}

int FileSystem::readThroughCache(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0) return -1;
  return ::fcntl(fd, F_SETFL, flags & ~O_DIRECT);
}

// Starts writing dirty pages without waiting for them and commits no metadata, so it cannot take
// the place of fsync.
int FileSystem::startWriteBack(int fd, std::int64_t offset, std::int64_t length) {
  return ::sync_file_range(fd, offset, length, SYNC_FILE_RANGE_WRITE);
}

bool FileSystem::sharedAcrossThreads() const { return this == &posixFileSystem(); }

Date FileSystem::now() { return std::chrono::system_clock::now(); }
std::string FileSystem::newUuid() { return newUuidText(); }

// Acquire pairs with the release in install, so a thread that sees the pointer also sees the
// object behind it fully built.
FileSystem& FileSystem::current() {
  FileSystem* fs = installed.load(std::memory_order_acquire);
  return fs != nullptr ? *fs : posixFileSystem();
}

void FileSystem::install(FileSystem* fileSystem) { installed.store(fileSystem, std::memory_order_release); }

ScopedFileSystem::ScopedFileSystem(FileSystem& fileSystem) : previous_(&FileSystem::current()) {
  FileSystem::install(&fileSystem);
}

// Scopes must end in reverse order of their start, or an outer instance is put back too late. The
// POSIX instance is restored as null, its usual form.
ScopedFileSystem::~ScopedFileSystem() { FileSystem::install(previous_ == &posixFileSystem() ? nullptr : previous_); }

// A result below `length` means end of file: asking 16 bytes of a 10-byte file may read 6, then 4,
// then 0, and returns 10. On an error the count is lost, and without an offset the file position
// may have moved.
long readFully(FileSystem& fs, int fd, void* buffer, std::size_t length, std::optional<std::int64_t> offset) {
  auto* bytes = static_cast<char*>(buffer);
  std::size_t done = 0;
  while (done < length) {
    long got = offset ? fs.readAt(fd, bytes + done, length - done, *offset + static_cast<std::int64_t>(done))
                      : fs.read(fd, bytes + done, length - done);
    if (got < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return static_cast<long>(done);
}

int writeFully(FileSystem& fs, int fd, const void* buffer, std::size_t length) {
  const auto* bytes = static_cast<const char*>(buffer);
  std::size_t done = 0;
  while (done < length) {
    long wrote = fs.write(fd, bytes + done, length - done);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    // A zero-byte write sets no errno and could repeat forever, so it is reported as EIO. Earlier
    // parts of the buffer may already be written.
    if (wrote == 0) {
      errno = EIO;
      return -1;
    }
    done += static_cast<std::size_t>(wrote);
  }
  return 0;
}

}  // namespace StorrowCore::engine

namespace StorrowCore {

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  // Without this test, self-assignment would close the very descriptor it should keep.
  if (this != &other) {
    reset();
    fd_ = other.release();
  }
  return *this;
}

FileDescriptor::~FileDescriptor() { reset(); }

// Gives up the number before closing, so a failed close is not tried again on a number the system
// may have reused. The destructor drops the result; call reset directly to see a close error.
int FileDescriptor::reset() {
  if (fd_ < 0) return 0;
  int fd = release();
  return engine::FileSystem::current().close(fd);
}

}  // namespace StorrowCore
