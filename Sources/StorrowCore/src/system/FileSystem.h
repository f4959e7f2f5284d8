// The engine's one seam to the operating system. Every system call of the engine goes through
// FileSystem::current(), implemented once for POSIX in PosixFileSystem.cpp; tests install a
// wrapper (ScopedFileSystem) that fails chosen calls on command.
// Calls mirror the system calls: they return -1 (or nullopt) with errno set on failure.
// Every descriptor is opened with O_CLOEXEC, and with O_NOFOLLOW on the last component.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "StorrowCore/Date.h"
#include "StorrowCore/DurableFile.h"

namespace StorrowCore::engine {

enum class OpenFor {
  read,             // O_RDONLY | O_NOFOLLOW
  readNonBlocking,  // O_RDONLY | O_NOFOLLOW | O_NONBLOCK: a FIFO planted at the path cannot hang
  createExclusive,  // O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, mode 0600
  createShared,     // as createExclusive, mode 0666 before the umask (reports, state files)
  directory,        // O_RDONLY | O_DIRECTORY | O_NOFOLLOW
  pathOnly,         // O_PATH | O_NOFOLLOW: holds an inode without opening its content
};

enum class LockKind {
  shared,     // LOCK_SH
  exclusive,  // LOCK_EX
};

struct DirectoryEntry {
  std::string name;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  virtual int open(const std::string& path, OpenFor how);
  // Relative to an open directory; `name` is one component.
  virtual int openAt(int directoryFd, const std::string& name, OpenFor how);
  // As openAt, for a folder held open that `path`'s folder names (`path` is that folder's path
  // + "/" + `name`): no component of the path is looked up again. Installed file systems (tests)
  // get open(path, how) unless they override it, so they still see every open by its path.
  virtual int openInFolder(int directoryFd, const std::string& name, const std::string& path, OpenFor how);
  virtual int close(int fd);
  virtual long read(int fd, void* buffer, std::size_t length);
  // pread(2): at `offset`, leaving the file position alone.
  virtual long readAt(int fd, void* buffer, std::size_t length, std::int64_t offset);
  virtual long write(int fd, const void* buffer, std::size_t length);
  // Moves the file position back to the start (lseek to 0).
  virtual int rewind(int fd);
  virtual int fsync(int fd);
  // syncfs(2): writes out everything of the file system holding fd and waits for it. Reports a
  // write-back failure of any file there since fd was opened; no file's own fsync is spared by
  // it (that still reports the file's own failure).
  virtual int syncFileSystem(int fd);
  // Whether each fsync on the file system holding fd commits a journal (ext4 with one): there
  // a syncfs of many files, after which their own fsyncs find nothing left to commit, asks the
  // disk for fewer commits than their fsyncs alone. False when it cannot be told, and for
  // installed file systems (tests) unless they override it.
  virtual bool commitsJournal(int fd);

  // Opens the path (O_PATH, and O_DIRECTORY when `directory`) in one call that refuses a
  // symbolic link in any of its components (openat2 RESOLVE_NO_SYMLINKS): the whole path's
  // link check at once. -1 with errno on any failure, ENOSYS where the system has no such call;
  // callers then walk the path component by component. Installed file systems (tests) answer
  // ENOSYS unless they override it, so their lstat still sees every component.
  virtual int openWithoutLinks(const std::string& path, bool directory);
  // As openWithoutLinks, but opens the file for reading (O_RDONLY | O_NOFOLLOW): the link check
  // and the open of a file about to be read in one call. Installed file systems answer ENOSYS
  // unless they override it, so they still see the walk and the open apart.
  virtual int openReadWithoutLinks(const std::string& path);

  virtual int lstat(const std::string& path, struct stat* status);
  virtual int fstat(int fd, struct stat* status);
  virtual int fstatAt(int directoryFd, const std::string& name, struct stat* status);  // no follow

  // rename(2) that never replaces: renameat2(RENAME_NOREPLACE).
  virtual int renameNoReplace(const std::string& from, const std::string& to);
  virtual int rename(const std::string& from, const std::string& to);
  virtual int unlink(const std::string& path);
  virtual int mkdir(const std::string& path, mode_t mode);

  // flock(2) on an open descriptor (any kind of file, folders included); the lock belongs to
  // the open file description, so two opens in one process exclude each other as two
  // processes do. With `wait` false a lock another holds fails at once with EWOULDBLOCK.
  // Taking the other kind over a lock held converts it (not atomically). Released on close.
  virtual int lock(int fd, LockKind kind, bool wait);

  // The names in an open directory in the order the system gives them, "." and ".." left
  // out. Takes over nothing: the caller still closes `directoryFd`.
  virtual int listDirectory(int directoryFd, std::vector<DirectoryEntry>& entries);

  // Free bytes for an unprivileged writer (f_bavail * f_frsize).
  virtual int freeSpace(const std::string& path, std::uint64_t& bytes);
  // The file system type magic (statfs f_type) of the file system holding fd.
  virtual int fileSystemType(int fd, std::int64_t& type);

  // Sets the modification time (and access time to the same) of an open file.
  virtual int setModificationTime(int fd, std::int64_t seconds, std::int64_t nanoseconds);
  // Cache hints; failures of these are harmless and callers ignore them.
  virtual int adviseSequential(int fd);
  virtual int dropCachedPages(int fd);
  // Starts reading a range into the cache in the background (POSIX_FADV_WILLNEED).
  virtual int adviseWillNeed(int fd, std::int64_t offset, std::int64_t length);
  virtual int startWriteBack(int fd, std::int64_t offset, std::int64_t length);
  // Asks that reads of fd go to the device past the page cache (O_DIRECT): no copy through
  // the cache, and the bytes come from the medium. Reads must then be of whole pages into
  // page-aligned memory at page-aligned offsets. -1 with errno where the file system refuses
  // (tmpfs and others); reads then go through the cache as before.
  virtual int readPastCache(int fd);
  // Undoes readPastCache: reads of fd go through the page cache again. For file systems that
  // take the flag and then refuse the reads themselves (EINVAL).
  virtual int readThroughCache(int fd);

  // Whether calls may come from several threads at once. The system's own file system: yes;
  // installed ones (tests) are single-threaded unless they say otherwise, and the engine then
  // does all its work on the job's thread.
  virtual bool sharedAcrossThreads() const;

  virtual Date now();
  virtual std::string newUuid();

  // The process-wide file system: the POSIX one unless a test installed another.
  static FileSystem& current();

 protected:
  // The system's openWithoutLinks, for installed file systems that want the real call.
  static int systemOpenWithoutLinks(const std::string& path, bool directory);

  friend class ScopedFileSystem;
  static void install(FileSystem* fileSystem);
};

// Installs a file system for the lifetime of this object (tests only; not thread-safe
// against engine work that is already running).
class ScopedFileSystem {
 public:
  explicit ScopedFileSystem(FileSystem& fileSystem);
  ~ScopedFileSystem();
  ScopedFileSystem(const ScopedFileSystem&) = delete;
  ScopedFileSystem& operator=(const ScopedFileSystem&) = delete;

 private:
  FileSystem* previous_;
};

// The descriptor owner of the public DurableFile.h; it closes through the seam.
using StorrowCore::FileDescriptor;

// Reads until `length` bytes arrived or the end of the file; retries EINTR and short reads.
// With an `offset`, reads from there (pread) and leaves the file position alone.
// Returns the bytes read, or -1 with errno set.
long readFully(FileSystem& fs, int fd, void* buffer, std::size_t length,
               std::optional<std::int64_t> offset = std::nullopt);
// Writes all `length` bytes; retries EINTR and short writes. Returns 0, or -1 with errno set.
int writeFully(FileSystem& fs, int fd, const void* buffer, std::size_t length);

}  // namespace StorrowCore::engine
