// Power cuts for the FUSE test file system. While a FusePowerCut is attached (FuseMountOptions::power),
// the file system keeps what a disk has synchronised apart from what it merely holds: a file's data,
// size, mode and times become durable when that file is synchronised (fsync; fdatasync is taken
// for one too, a little kinder than a disk need be), a folder's entries (created, renamed, removed
// names and new folders alike) when that folder is synchronised. Nothing else is durable; a
// folder's entries say nothing of its files' data (a name durable before its file's data comes
// back as an empty file). When the power goes,
// after the chosen number of counted operations or at once, the file system answers every request
// with EIO, like a dead disk, until it is unmounted; restore() then turns the backing folder into
// exactly what was synchronised, and the next mount starts from there (FusePowerMount does both).
// Any thread may call the public functions.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "TempDir.h"

namespace TestSupport {

// One counted operation, as the file system took it: the calls that change what is on the disk or
// what of it is durable.
struct FusePowerOperation {
  enum class Kind { create, mkdir, unlink, rmdir, rename, write, setattr, fsync, fsyncdir };
  Kind kind;
  // Relative to the mount root: the file or folder operated on, or the name made, removed or renamed.
  std::string path;
  std::string renamedTo{};  // for rename
};
const char* kindName(FusePowerOperation::Kind kind);

class FusePowerCut {
 public:
  FusePowerCut();
  ~FusePowerCut();
  FusePowerCut(const FusePowerCut&) = delete;
  FusePowerCut& operator=(const FusePowerCut&) = delete;

  // The power goes right after the `operations`-th counted operation from the mount (1 is the
  // first); the operations already under way finish, every later request fails.
  void cutAfter(std::uint64_t operations);
  // The power goes now.
  void cut();
  bool isCut() const;
  // The counted operations taken since the mount, in order (the one that cut the power included).
  std::uint64_t countedOperations() const;
  std::vector<FusePowerOperation> operations() const;
  // Makes `backing` what was durable, dropping everything else. Only while nothing is mounted on it.
  void restore(const std::filesystem::path& backing);

  // For the file system. `start` is called when it is mounted: everything in `backing` is durable
  // then, the power is on, and nothing is counted yet.
  void start(const std::filesystem::path& backing);
  // Whether a request may run; a counted one is counted (and may be the one that cuts the power).
  bool admit();
  bool admit(FusePowerOperation operation);
  // Records what a successful synchronisation made durable: a file's contents and attributes,
  // read through `fd` (any descriptor of it, O_PATH will do), or a folder's entries.
  void fileSynchronised(int fd);
  void folderSynchronised(int fd);
  // The path of the object `fd` holds (and of `name` in it, when given), relative to the mount root.
  std::string relativePath(int fd, const char* name = nullptr) const;

 private:
  struct DurableFile {
    mode_t mode = 0600;
    timespec times[2]{};
    bool hasData = false;  // false: never synchronised, so no data survives
  };
  struct DurableFolder {
    mode_t mode = 0700;
    std::map<std::string, std::uint64_t> entries;  // name -> object
  };
  void synchronised(int fd, bool folder);
  std::uint64_t objectFor(int pathFd, bool& isFolder);  // with mutex_ held
  void captureFile(std::uint64_t object, int fd);
  void captureFolder(std::uint64_t object, int fd);
  void captureTree(std::uint64_t object, int fd);
  void build(std::uint64_t folder, int fd, std::vector<std::uint64_t>& path) const;
  void clear();

  mutable std::mutex mutex_;
  TempDir store_;  // a synchronised file's data, one file per object
  // The objects met so far, by the backing object's device and inode. Each is held open so that
  // its number is not given to another file while it is known here.
  std::map<std::pair<dev_t, ino_t>, std::uint64_t> objects_;
  std::vector<int> heldFds_;
  std::map<std::uint64_t, DurableFile> files_;
  std::map<std::uint64_t, DurableFolder> folders_;
  std::uint64_t root_ = 0;
  std::uint64_t nextObject_ = 1;
  std::string backing_;
  bool cut_ = false;
  std::optional<std::uint64_t> cutAfter_;
  std::vector<FusePowerOperation> operations_;
};

}  // namespace TestSupport
