/*
 * Keeps a record of what a backing folder would still hold after a power cut, and puts the folder
 * back to it. start() takes the whole tree as durable; from then on a synchronised file updates
 * its stored contents and a synchronised folder its list of names, independently of each other.
 * admit() counts operations and refuses them once the power is cut, and restore() rebuilds the
 * tree from the root's recorded list. Objects are known by number, not by path, and one mutex
 * guards the records.
 */
#include "FusePowerCut.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace TestSupport {

namespace {

[[noreturn]] void failPowerCut(const std::string& what) {
  throw std::runtime_error("power cut: " + what + ": " + std::strerror(errno));
}

std::string descriptorPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// A descriptor of what `fd` holds, opened anew with `flags` (works for O_PATH descriptors too).
int reopen(int fd, int flags) { return ::open(descriptorPath(fd).c_str(), flags | O_CLOEXEC); }

// Copies from the current offset of both descriptors to end of file. A write may take less than it
// was given, so the inner loop goes on with the rest.
void copyAll(int from, int to, const std::string& what) {
  std::vector<char> buffer(1 << 20);
  for (;;) {
    const ssize_t n = ::read(from, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) failPowerCut("reading " + what);
    if (n == 0) return;
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::write(to, buffer.data() + done, static_cast<std::size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) failPowerCut("writing " + what);
      done += w;
    }
  }
}

// The names in the folder `fd` holds, without "." and "..".
std::vector<std::string> namesInFolder(int fd) {
  const int dirFd = reopen(fd, O_RDONLY | O_DIRECTORY);
  if (dirFd < 0) failPowerCut("opening a folder");
  DIR* dir = fdopendir(dirFd);
  if (dir == nullptr) {
    ::close(dirFd);
    failPowerCut("listing a folder");
  }
  std::vector<std::string> names;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  return names;
}

void removeBelow(const std::filesystem::path& folder) {
  // The names are collected before the first removal, so the iterator never runs over a folder
  // that is being emptied.
  for (const auto& item : std::vector<std::filesystem::path>(std::filesystem::directory_iterator(folder), {}))
    std::filesystem::remove_all(item);
}

}  // namespace

const char* kindName(FusePowerOperation::Kind kind) {
  using Kind = FusePowerOperation::Kind;
  switch (kind) {
    case Kind::create: return "create";
    case Kind::mkdir: return "mkdir";
    case Kind::unlink: return "unlink";
    case Kind::rmdir: return "rmdir";
    case Kind::rename: return "rename";
    case Kind::write: return "write";
    case Kind::setattr: return "setattr";
    case Kind::fsync: return "fsync";
    case Kind::fsyncdir: return "fsyncdir";
  }
  return "?";
}

FusePowerCut::FusePowerCut() = default;

FusePowerCut::~FusePowerCut() { clear(); }

// Does not lock mutex_ itself, because start() calls it with the mutex held. nextObject_ runs on,
// so object numbers are not used again after a restart.
void FusePowerCut::clear() {
  for (int fd : heldFds_) ::close(fd);
  heldFds_.clear();
  objects_.clear();
  files_.clear();
  folders_.clear();
  operations_.clear();
  removeBelow(store_.path());
}

// The count includes operations admitted before this call: with 5 recorded, cutAfter(5) or less
// cuts at once, while cutAfter(7) lets two more through.
void FusePowerCut::cutAfter(std::uint64_t operations) {
  std::lock_guard lock(mutex_);
  cutAfter_ = operations;
  if (operations_.size() >= operations) cut_ = true;
}

void FusePowerCut::cut() {
  std::lock_guard lock(mutex_);
  cut_ = true;
}

bool FusePowerCut::isCut() const {
  std::lock_guard lock(mutex_);
  return cut_;
}

std::uint64_t FusePowerCut::countedOperations() const {
  std::lock_guard lock(mutex_);
  return operations_.size();
}

std::vector<FusePowerOperation> FusePowerCut::operations() const {
  std::lock_guard lock(mutex_);
  return operations_;
}

bool FusePowerCut::admit() {
  std::lock_guard lock(mutex_);
  return !cut_;
}

// The operation that reaches the limit is still admitted: after cutAfter(3) the third returns true
// and sets cut_, and the fourth is refused and not recorded.
bool FusePowerCut::admit(FusePowerOperation operation) {
  std::lock_guard lock(mutex_);
  if (cut_) return false;
  operations_.push_back(std::move(operation));
  if (cutAfter_ && operations_.size() >= *cutAfter_) cut_ = true;
  return true;
}

// Asks /proc for the object's present path, so renames are followed. With backing_ "/tmp/b", a
// descriptor of "/tmp/b/d" and the name "f" give "d/f"; the root itself without a name gives an
// empty string.
std::string FusePowerCut::relativePath(int fd, const char* name) const {
  std::error_code ec;
  std::string path = std::filesystem::read_symlink(descriptorPath(fd), ec).string();
  {
    std::lock_guard lock(mutex_);
    if (path.rfind(backing_, 0) == 0) path = path.substr(backing_.size());
  }
  if (!path.empty() && path.front() == '/') path.erase(0, 1);
  if (name != nullptr) path = path.empty() ? std::string(name) : path + "/" + name;
  return path;
}

// Takes `pathFd` (O_PATH): kept while the object is new here, closed otherwise.
std::uint64_t FusePowerCut::objectFor(int pathFd, bool& isFolder) {
  struct stat st;
  if (fstat(pathFd, &st) != 0) {
    ::close(pathFd);
    failPowerCut("stat");
  }
  isFolder = S_ISDIR(st.st_mode);
  const auto key = std::make_pair(st.st_dev, st.st_ino);
  if (auto it = objects_.find(key); it != objects_.end()) {
    ::close(pathFd);
    return it->second;
  }
  const std::uint64_t object = nextObject_++;
  objects_[key] = object;
  // An open descriptor keeps the inode from being freed, so its number cannot pass to a new file
  // and be mistaken for this object, even after the last name is unlinked.
  heldFds_.push_back(pathFd);
  if (isFolder)
    folders_[object].mode = st.st_mode & 07777;
  else
    files_[object].mode = st.st_mode & 07777;
  return object;
}

void FusePowerCut::captureFile(std::uint64_t object, int fd) {
  // Opening anew gives a readable descriptor with its own offset at 0, whatever mode and position
  // the caller's has, and leaves the caller's offset alone.
  const int from = reopen(fd, O_RDONLY);
  if (from < 0) failPowerCut("opening a synchronised file");
  const std::filesystem::path stored = store_ / std::to_string(object);
  const int to = ::open(stored.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (to < 0) {
    ::close(from);
    failPowerCut("keeping a synchronised file");
  }
  struct stat st;
  try {
    copyAll(from, to, stored.string());
    if (fstat(from, &st) != 0) failPowerCut("stat of a synchronised file");
  } catch (...) {
    ::close(from);
    ::close(to);
    throw;
  }
  ::close(from);
  ::close(to);
  DurableFile& file = files_[object];
  file.mode = st.st_mode & 07777;
  file.times[0] = st.st_atim;
  file.times[1] = st.st_mtim;
  file.hasData = true;
}

// Records names only. A file first seen here gets an entry but no data until it is synchronised
// itself, so a cut in between brings it back empty.
void FusePowerCut::captureFolder(std::uint64_t object, int fd) {
  std::map<std::string, std::uint64_t> entries;
  for (const std::string& name : namesInFolder(fd)) {
    const int entryFd = openat(fd, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (entryFd < 0) continue;  // gone since the listing
    struct stat st;
    if (fstat(entryFd, &st) != 0 || !(S_ISDIR(st.st_mode) || S_ISREG(st.st_mode))) {
      ::close(entryFd);
      continue;  // only files and folders survive
    }
    bool isFolder = false;
    entries[name] = objectFor(entryFd, isFolder);
  }
  // Replaced only once the new list is complete, so a throw above leaves the previous list in
  // place.
  folders_[object].entries = std::move(entries);
}

// Used by start(), where existing contents count as durable without any fsync. A name that
// disappears between the listing and the openat below ends it with an exception, so the backing
// folder must not change meanwhile.
void FusePowerCut::captureTree(std::uint64_t object, int fd) {
  captureFolder(object, fd);
  for (const auto& [name, child] : folders_[object].entries) {
    const int childFd = openat(fd, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (childFd < 0) failPowerCut("opening " + name);
    // captureFolder has just registered each child in either folders_ or files_, so this tells its
    // kind.
    if (folders_.contains(child))
      captureTree(child, childFd);
    else
      captureFile(child, childFd);
    ::close(childFd);
  }
}

void FusePowerCut::start(const std::filesystem::path& backing) {
  std::lock_guard lock(mutex_);
  clear();
  backing_ = backing.string();
  cut_ = false;
  cutAfter_.reset();
  const int fd = ::open(backing.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) failPowerCut("opening " + backing.string());
  bool isFolder = false;
  root_ = objectFor(fd, isFolder);
  // A second descriptor is needed because objectFor has taken the first one into heldFds_.
  const int rootFd = ::open(backing.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (rootFd < 0) failPowerCut("opening " + backing.string());
  captureTree(root_, rootFd);
  ::close(rootFd);
}

void FusePowerCut::fileSynchronised(int fd) { synchronised(fd, false); }

void FusePowerCut::folderSynchronised(int fd) { synchronised(fd, true); }

void FusePowerCut::synchronised(int fd, bool folder) {
  std::lock_guard lock(mutex_);
  const int pathFd = reopen(fd, O_PATH);
  if (pathFd < 0) failPowerCut("opening a synchronised file or folder");
  bool isFolder = false;
  const std::uint64_t object = objectFor(pathFd, isFolder);
  // pathFd already belongs to objectFor, so there is nothing to close on this way out.
  if (isFolder != folder) return;
  if (folder)
    captureFolder(object, fd);
  else
    captureFile(object, fd);
}

// Makes the recorded contents of `folder` below the open folder `fd`. An object listed in two
// folders, as when a file was moved and only its new folder synchronised, is made in both. `path`
// holds the folders from the root down to this one.
void FusePowerCut::build(std::uint64_t folder, int fd, std::vector<std::uint64_t>& path) const {
  path.push_back(folder);
  for (const auto& [name, object] : folders_.at(folder).entries) {
    if (auto sub = folders_.find(object); sub != folders_.end()) {
      // Folders moved about between synchronisations can name each other; each is built once on a path.
      if (std::find(path.begin(), path.end(), object) != path.end()) continue;
      if (mkdirat(fd, name.c_str(), 0700) != 0) failPowerCut("making " + name);
      const int subFd = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (subFd < 0) failPowerCut("opening " + name);
      build(object, subFd, path);
      // The recorded mode comes after the contents; one without write permission, such as 0500,
      // could otherwise stop an ordinary user from filling the folder.
      fchmod(subFd, sub->second.mode);
      ::close(subFd);
      continue;
    }
    const DurableFile& file = files_.at(object);
    const int to = openat(fd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (to < 0) failPowerCut("making " + name);
    // Without stored data the file stays empty and keeps the present time, with the mode it had
    // when first seen.
    if (file.hasData) {
      const std::filesystem::path stored = store_ / std::to_string(object);
      const int from = ::open(stored.c_str(), O_RDONLY | O_CLOEXEC);
      if (from < 0) {
        ::close(to);
        failPowerCut("reading " + stored.string());
      }
      copyAll(from, to, name);
      ::close(from);
      // Set after the copy, since writing moves the modification time.
      futimens(to, file.times);
    }
    fchmod(to, file.mode);
    ::close(to);
  }
  // Only ancestors stay on the path, so a folder listed under two separate parents is still built
  // twice. If A lists B and B lists A, root, A, B ends there, because A is already on the path.
  path.pop_back();
}

// Empties `backing` but keeps the folder itself, and leaves the records and cut_ as they are, so
// it can run again. The files made here are new inodes that objects_ does not know.
void FusePowerCut::restore(const std::filesystem::path& backing) {
  std::lock_guard lock(mutex_);
  removeBelow(backing);
  const int fd = ::open(backing.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) failPowerCut("opening " + backing.string());
  std::vector<std::uint64_t> path;
  try {
    build(root_, fd, path);
  } catch (...) {
    ::close(fd);
    throw;
  }
  ::close(fd);
}

}  // namespace TestSupport
