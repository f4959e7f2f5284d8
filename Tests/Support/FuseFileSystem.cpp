#include "FuseFileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <fuse_lowlevel.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "FusePowerCut.h"
#include "FusePowerGate.h"

namespace TestSupport {

namespace {

using Identity = FuseFileSystem::Identity;
using Node = FuseFileSystem::Node;

// Nothing the kernel caches is trusted for long: every path walk checks each cached name with a
// lookup and every stat asks for the attributes, so new inode numbers, vanished files and faults
// show at once.
constexpr double kNoCaching = 0.0;

FuseFileSystem& fileSystemOf(fuse_req_t req) { return *static_cast<FuseFileSystem*>(fuse_req_userdata(req)); }

std::string procPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

int statNode(int fd, struct stat* st) { return fstatat(fd, "", st, AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW); }

Identity identityOf(const struct stat& st) { return {st.st_dev, st.st_ino}; }

void replyErrno(fuse_req_t req, int error) { fuse_reply_err(req, error); }

// The node an operation names, or nullptr after replying: ESTALE for an id the kernel should not
// hold, ENOENT when name-based access to a vanished object is refused.
Node* nodeFor(fuse_req_t req, fuse_ino_t ino, bool refuseVanished) {
  FuseFileSystem& fs = fileSystemOf(req);
  Node* node = fs.node(ino);
  if (node == nullptr) {
    replyErrno(req, ESTALE);
    return nullptr;
  }
  if (refuseVanished && fs.vanished(node->identity)) {
    replyErrno(req, ENOENT);
    return nullptr;
  }
  return node;
}

// Looks `name` up below `parent` and replies with its entry, counting one kernel lookup.
// `byName` when the kernel asked for the name, not when it just made it.
void replyEntry(fuse_req_t req, fuse_ino_t parent, int parentFd, const char* name, bool byName) {
  FuseFileSystem& fs = fileSystemOf(req);
  const int fd = openat(parentFd, name, O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return replyErrno(req, errno);
  struct stat st;
  if (statNode(fd, &st) != 0) {
    const int error = errno;
    close(fd);
    return replyErrno(req, error);
  }
  if (fs.vanished(identityOf(st))) {
    close(fd);
    return replyErrno(req, ENOENT);
  }
  const auto [nodeId, number] = fs.remember(fd, st, parent, byName);
  fuse_entry_param entry{};
  entry.ino = nodeId;
  entry.attr = st;
  entry.attr.st_ino = number;
  entry.attr_timeout = kNoCaching;
  entry.entry_timeout = kNoCaching;
  // A reply the kernel did not take (the caller was interrupted) is a lookup it will never forget.
  if (fuse_reply_entry(req, &entry) != 0) fs.forget(nodeId, 1);
}

void replyAttributes(fuse_req_t req, const Node& node) {
  struct stat st;
  if (statNode(node.fd, &st) != 0) return replyErrno(req, errno);
  st.st_ino = node.reportedInode;
  fuse_reply_attr(req, &st, kNoCaching);
}

ssize_t preadFull(int fd, char* buffer, std::size_t size, off_t offset) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = pread(fd, buffer + done, size - done, offset + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

ssize_t pwriteFull(int fd, const char* buffer, std::size_t size, off_t offset) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = pwrite(fd, buffer + done, size - done, offset + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    done += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

using FolderHandle = FuseFileSystem::FolderHandle;

int listFolder(FolderHandle& folder) {
  struct stat self;
  if (fstat(folder.fd, &self) != 0) return errno;
  const int fd = openat(folder.fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  DIR* dir = fdopendir(fd);
  if (dir == nullptr) {
    const int error = errno;
    close(fd);
    return error;
  }
  folder.entries.clear();
  errno = 0;
  while (const dirent* entry = readdir(dir)) {
    folder.entries.push_back({entry->d_name, {self.st_dev, entry->d_ino}, entry->d_type});
    errno = 0;
  }
  const int error = errno;
  closedir(dir);
  return error;
}

// --- operations -----------------------------------------------------------------------------

void init(void*, fuse_conn_info* conn) {
  // Every request must reach us as the caller made it: no read-ahead or write-back through the
  // page cache, no directory entries the kernel learns without a lookup, no spliced buffers (the
  // server loop looks at each request's header).
  conn->want &= ~(FUSE_CAP_READDIRPLUS | FUSE_CAP_READDIRPLUS_AUTO | FUSE_CAP_SPLICE_READ | FUSE_CAP_SPLICE_WRITE |
                  FUSE_CAP_SPLICE_MOVE | FUSE_CAP_ASYNC_DIO | FUSE_CAP_WRITEBACK_CACHE);
}

void lookup(fuse_req_t req, fuse_ino_t parent, const char* name) {
  if (Node* node = nodeFor(req, parent, true)) replyEntry(req, parent, node->fd, name, true);
}

void forget(fuse_req_t req, fuse_ino_t ino, uint64_t lookups) {
  fileSystemOf(req).forget(ino, lookups);
  fuse_reply_none(req);
}

void forgetMulti(fuse_req_t req, size_t count, fuse_forget_data* forgets) {
  for (std::size_t i = 0; i < count; ++i) fileSystemOf(req).forget(forgets[i].ino, forgets[i].nlookup);
  fuse_reply_none(req);
}

void getattr(fuse_req_t req, fuse_ino_t ino, fuse_file_info*) {
  FuseFileSystem& fs = fileSystemOf(req);
  Node* node = fs.node(ino);
  if (node == nullptr) return replyErrno(req, ESTALE);
  // The root stays visible, or the kernel would take the whole mount for broken.
  if (!node->isRoot && fs.vanished(node->identity)) return replyErrno(req, ENOENT);
  replyAttributes(req, *node);
}

void setattr(fuse_req_t req, fuse_ino_t ino, struct stat* attr, int valid, fuse_file_info* fi) {
  Node* node = nodeFor(req, ino, true);
  if (node == nullptr) return;
  const std::string path = procPath(node->fd);
  if (valid & FUSE_SET_ATTR_MODE) {
    if ((fi ? fchmod(static_cast<int>(fi->fh), attr->st_mode) : chmod(path.c_str(), attr->st_mode)) != 0)
      return replyErrno(req, errno);
  }
  if (valid & (FUSE_SET_ATTR_UID | FUSE_SET_ATTR_GID)) {
    const uid_t uid = (valid & FUSE_SET_ATTR_UID) ? attr->st_uid : static_cast<uid_t>(-1);
    const gid_t gid = (valid & FUSE_SET_ATTR_GID) ? attr->st_gid : static_cast<gid_t>(-1);
    if (fchownat(node->fd, "", uid, gid, AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW) != 0) return replyErrno(req, errno);
  }
  if (valid & FUSE_SET_ATTR_SIZE) {
    if ((fi ? ftruncate(static_cast<int>(fi->fh), attr->st_size) : truncate(path.c_str(), attr->st_size)) != 0)
      return replyErrno(req, errno);
  }
  if (valid & (FUSE_SET_ATTR_ATIME | FUSE_SET_ATTR_MTIME)) {
    timespec times[2] = {{0, UTIME_OMIT}, {0, UTIME_OMIT}};
    if (valid & FUSE_SET_ATTR_ATIME_NOW)
      times[0].tv_nsec = UTIME_NOW;
    else if (valid & FUSE_SET_ATTR_ATIME)
      times[0] = attr->st_atim;
    if (valid & FUSE_SET_ATTR_MTIME_NOW)
      times[1].tv_nsec = UTIME_NOW;
    else if (valid & FUSE_SET_ATTR_MTIME)
      times[1] = attr->st_mtim;
    if ((fi ? futimens(static_cast<int>(fi->fh), times) : utimensat(AT_FDCWD, path.c_str(), times, 0)) != 0)
      return replyErrno(req, errno);
  }
  replyAttributes(req, *node);
}

void readlink(fuse_req_t req, fuse_ino_t ino) {
  Node* node = nodeFor(req, ino, true);
  if (node == nullptr) return;
  std::vector<char> target(PATH_MAX + 1);
  const ssize_t n = readlinkat(node->fd, "", target.data(), target.size() - 1);
  if (n < 0) return replyErrno(req, errno);
  target[static_cast<std::size_t>(n)] = '\0';
  fuse_reply_readlink(req, target.data());
}

void mkdir(fuse_req_t req, fuse_ino_t parent, const char* name, mode_t mode) {
  Node* node = nodeFor(req, parent, true);
  if (node == nullptr) return;
  if (mkdirat(node->fd, name, mode) != 0) return replyErrno(req, errno);
  replyEntry(req, parent, node->fd, name, false);
}

void symlink(fuse_req_t req, const char* target, fuse_ino_t parent, const char* name) {
  Node* node = nodeFor(req, parent, true);
  if (node == nullptr) return;
  if (symlinkat(target, node->fd, name) != 0) return replyErrno(req, errno);
  replyEntry(req, parent, node->fd, name, false);
}

void unlink(fuse_req_t req, fuse_ino_t parent, const char* name) {
  Node* node = nodeFor(req, parent, true);
  if (node == nullptr) return;
  replyErrno(req, unlinkat(node->fd, name, 0) == 0 ? 0 : errno);
}

void rmdir(fuse_req_t req, fuse_ino_t parent, const char* name) {
  Node* node = nodeFor(req, parent, true);
  if (node == nullptr) return;
  replyErrno(req, unlinkat(node->fd, name, AT_REMOVEDIR) == 0 ? 0 : errno);
}

void rename(fuse_req_t req, fuse_ino_t parent, const char* name, fuse_ino_t newParent, const char* newName,
            unsigned int flags) {
  if (flags != 0 && fileSystemOf(req).renameFlagsErrno() != 0)
    return replyErrno(req, fileSystemOf(req).renameFlagsErrno());
  Node* from = nodeFor(req, parent, true);
  if (from == nullptr) return;
  Node* to = nodeFor(req, newParent, true);
  if (to == nullptr) return;
  replyErrno(req, renameat2(from->fd, name, to->fd, newName, flags) == 0 ? 0 : errno);
}

void setUpFile(fuse_file_info* fi, int fd) {
  fi->fh = static_cast<uint64_t>(fd);
  // Straight to us, every read and write, so byte counts and faults are exact.
  fi->direct_io = 1;
  fi->keep_cache = 0;
}

void open(fuse_req_t req, fuse_ino_t ino, fuse_file_info* fi) {
  Node* node = nodeFor(req, ino, true);
  if (node == nullptr) return;
  // The kernel has resolved the path already. The /proc link must be followed, and our buffers
  // are not aligned for O_DIRECT.
  const int fd = ::open(procPath(node->fd).c_str(), (fi->flags & ~(O_NOFOLLOW | O_DIRECT)) | O_CLOEXEC);
  if (fd < 0) return replyErrno(req, errno);
  setUpFile(fi, fd);
  fileSystemOf(req).keepFile(fd);
  if (fuse_reply_open(req, fi) != 0) fileSystemOf(req).releaseFile(fd);
}

void create(fuse_req_t req, fuse_ino_t parent, const char* name, mode_t mode, fuse_file_info* fi) {
  FuseFileSystem& fs = fileSystemOf(req);
  Node* node = nodeFor(req, parent, true);
  if (node == nullptr) return;
  const int fd = openat(node->fd, name, (fi->flags & ~O_DIRECT) | O_CREAT | O_CLOEXEC, mode);
  if (fd < 0) return replyErrno(req, errno);
  const int pathFd = openat(node->fd, name, O_PATH | O_NOFOLLOW | O_CLOEXEC);
  struct stat st;
  if (pathFd < 0 || statNode(pathFd, &st) != 0) {
    const int error = errno;
    if (pathFd >= 0) close(pathFd);
    close(fd);
    return replyErrno(req, error);
  }
  const auto [nodeId, number] = fs.remember(pathFd, st, parent, false);
  fuse_entry_param entry{};
  entry.ino = nodeId;
  entry.attr = st;
  entry.attr.st_ino = number;
  entry.attr_timeout = kNoCaching;
  entry.entry_timeout = kNoCaching;
  setUpFile(fi, fd);
  fs.keepFile(fd);
  if (fuse_reply_create(req, &entry, fi) != 0) {
    fs.releaseFile(fd);
    fs.forget(nodeId, 1);
  }
}

void read(fuse_req_t req, fuse_ino_t ino, size_t size, off_t offset, fuse_file_info* fi) {
  FuseFileSystem& fs = fileSystemOf(req);
  Node* node = nodeFor(req, ino, false);
  if (node == nullptr) return;
  const auto [granted, error] = fs.grantRead(node->identity, size);
  if (error != 0) return replyErrno(req, error);
  std::vector<char> buffer(granted);
  const ssize_t n = preadFull(static_cast<int>(fi->fh), buffer.data(), granted, offset);
  if (n < 0) {
    const int readError = errno;
    fs.returnReadBytes(node->identity, granted);
    return replyErrno(req, readError);
  }
  fs.returnReadBytes(node->identity, granted - static_cast<std::size_t>(n));
  fuse_reply_buf(req, buffer.data(), static_cast<std::size_t>(n));
}

void write(fuse_req_t req, fuse_ino_t ino, const char* data, size_t size, off_t offset, fuse_file_info* fi) {
  FuseFileSystem& fs = fileSystemOf(req);
  Node* node = nodeFor(req, ino, false);
  if (node == nullptr) return;
  if (const int error = fs.descriptorErrno(node->identity)) return replyErrno(req, error);
  const auto [granted, error] = fs.grantWrite(size);
  if (error != 0) return replyErrno(req, error);
  const ssize_t n = pwriteFull(static_cast<int>(fi->fh), data, granted, offset);
  if (n < 0) {
    const int writeError = errno;
    fs.returnWriteBytes(granted);
    return replyErrno(req, writeError);
  }
  fuse_reply_write(req, static_cast<std::size_t>(n));
}

void flush(fuse_req_t req, fuse_ino_t, fuse_file_info*) { replyErrno(req, 0); }

void release(fuse_req_t req, fuse_ino_t, fuse_file_info* fi) {
  fileSystemOf(req).releaseFile(static_cast<int>(fi->fh));
  replyErrno(req, 0);
}

void fsync(fuse_req_t req, fuse_ino_t ino, int dataOnly, fuse_file_info* fi) {
  FuseFileSystem& fs = fileSystemOf(req);
  Node* node = nodeFor(req, ino, false);
  if (node == nullptr) return;
  if (const int error = fs.descriptorErrno(node->identity)) return replyErrno(req, error);
  if (fs.failsFileFsync()) return replyErrno(req, EIO);
  const int fd = static_cast<int>(fi->fh);
  replyErrno(req, (dataOnly ? fdatasync(fd) : ::fsync(fd)) == 0 ? 0 : errno);
}

void opendir(fuse_req_t req, fuse_ino_t ino, fuse_file_info* fi) {
  Node* node = nodeFor(req, ino, true);
  if (node == nullptr) return;
  auto folder = std::make_unique<FolderHandle>();
  folder->fd = ::open(procPath(node->fd).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder->fd < 0) return replyErrno(req, errno);
  FolderHandle* handle = fileSystemOf(req).keepFolder(std::move(folder));
  fi->fh = reinterpret_cast<uint64_t>(handle);
  if (fuse_reply_open(req, fi) != 0) fileSystemOf(req).releaseFolder(handle);
}

void readdir(fuse_req_t req, fuse_ino_t ino, size_t size, off_t offset, fuse_file_info* fi) {
  FuseFileSystem& fs = fileSystemOf(req);
  Node* node = nodeFor(req, ino, false);
  if (node == nullptr) return;
  if (const int error = fs.descriptorErrno(node->identity)) return replyErrno(req, error);
  // NOLINTNEXTLINE(performance-no-int-to-ptr): FUSE keeps an open folder's handle as the integer fi->fh.
  auto& folder = *reinterpret_cast<FolderHandle*>(fi->fh);
  if (offset == 0) {
    if (const int error = listFolder(folder)) return replyErrno(req, error);
  }
  std::vector<char> buffer(size);
  std::size_t used = 0;
  for (std::size_t i = static_cast<std::size_t>(offset); i < folder.entries.size(); ++i) {
    const FolderHandle::Entry& entry = folder.entries[i];
    if (fs.vanished(entry.identity)) continue;
    struct stat st {};
    st.st_ino = fs.listedInode(entry.identity);
    st.st_mode = DTTOIF(entry.type);
    const std::size_t needed =
        fuse_add_direntry(req, buffer.data() + used, size - used, entry.name.c_str(), &st, static_cast<off_t>(i + 1));
    if (needed > size - used) break;
    used += needed;
  }
  fuse_reply_buf(req, buffer.data(), used);
}

void releasedir(fuse_req_t req, fuse_ino_t, fuse_file_info* fi) {
  // NOLINTNEXTLINE(performance-no-int-to-ptr): FUSE keeps an open folder's handle as the integer fi->fh.
  fileSystemOf(req).releaseFolder(reinterpret_cast<FolderHandle*>(fi->fh));
  replyErrno(req, 0);
}

void fsyncdir(fuse_req_t req, fuse_ino_t ino, int, fuse_file_info* fi) {
  FuseFileSystem& fs = fileSystemOf(req);
  Node* node = nodeFor(req, ino, false);
  if (node == nullptr) return;
  if (const int error = fs.descriptorErrno(node->identity)) return replyErrno(req, error);
  if (fs.failsFolderFsync()) return replyErrno(req, EIO);
  // NOLINTNEXTLINE(performance-no-int-to-ptr): FUSE keeps an open folder's handle as the integer fi->fh.
  replyErrno(req, ::fsync(reinterpret_cast<FolderHandle*>(fi->fh)->fd) == 0 ? 0 : errno);
}

void statfs(fuse_req_t req, fuse_ino_t ino) {
  Node* node = nodeFor(req, ino, false);
  if (node == nullptr) return;
  fileSystemOf(req).awaitStatfs();
  struct statvfs st;
  if (fstatvfs(node->fd, &st) != 0) return replyErrno(req, errno);
  fuse_reply_statfs(req, &st);
}

fuse_lowlevel_ops makeOperations() {
  fuse_lowlevel_ops ops{};
  ops.init = init;
  ops.lookup = lookup;
  ops.forget = forget;
  ops.forget_multi = forgetMulti;
  ops.getattr = getattr;
  ops.setattr = setattr;
  ops.readlink = readlink;
  ops.mkdir = mkdir;
  ops.symlink = symlink;
  ops.unlink = unlink;
  ops.rmdir = rmdir;
  ops.rename = rename;
  ops.open = open;
  ops.create = create;
  ops.read = read;
  ops.write = write;
  ops.flush = flush;
  ops.release = release;
  ops.fsync = fsync;
  ops.opendir = opendir;
  ops.readdir = readdir;
  ops.releasedir = releasedir;
  ops.fsyncdir = fsyncdir;
  ops.statfs = statfs;
  return ops;
}

}  // namespace

// --- state ----------------------------------------------------------------------------------

FuseFileSystem::FuseFileSystem(const std::filesystem::path& backing, const FuseMountOptions& options)
    : inodeNumbers_(options.inodeNumbers),
      renameFlagsErrno_(options.renameFlagsErrno),
      backing_(backing),
      powerCut_(options.power) {
  const int fd = ::open(backing.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  struct stat st;
  if (fd < 0 || statNode(fd, &st) != 0) {
    const int error = errno;
    if (fd >= 0) close(fd);
    throw std::runtime_error("cannot open backing folder " + backing.string() + ": " + std::strerror(error));
  }
  auto root = std::make_unique<Node>();
  root->fd = fd;
  root->identity = identityOf(st);
  root->reportedInode = inodeNumbers_ == FuseInodeNumbers::Backing ? st.st_ino : FUSE_ROOT_ID;
  root->lookups = 1;
  root->isRoot = true;
  nodeByIdentity_[root->identity] = FUSE_ROOT_ID;
  nodes_[FUSE_ROOT_ID] = std::move(root);
  try {
    setFaults(options.faults);
    if (powerCut_) powerCut_->start(backing);
  } catch (...) {
    close(fd);
    throw;
  }
}

FuseFileSystem::~FuseFileSystem() {
  for (auto& [id, node] : nodes_) close(node->fd);
  for (int fd : openFiles_) close(fd);
}

FuseFileSystem::FolderHandle::~FolderHandle() {
  if (fd >= 0) close(fd);
}

void FuseFileSystem::keepFile(int fd) {
  std::lock_guard lock(handlesMutex_);
  openFiles_.insert(fd);
}

void FuseFileSystem::releaseFile(int fd) {
  {
    std::lock_guard lock(handlesMutex_);
    openFiles_.erase(fd);
  }
  close(fd);
}

FuseFileSystem::FolderHandle* FuseFileSystem::keepFolder(std::unique_ptr<FolderHandle> folder) {
  std::lock_guard lock(handlesMutex_);
  FolderHandle* handle = folder.get();
  openFolders_[handle] = std::move(folder);
  return handle;
}

void FuseFileSystem::releaseFolder(FolderHandle* folder) {
  std::unique_ptr<FolderHandle> released;
  std::lock_guard lock(handlesMutex_);
  if (auto it = openFolders_.find(folder); it != openFolders_.end()) {
    released = std::move(it->second);
    openFolders_.erase(it);
  }
}

const fuse_lowlevel_ops& FuseFileSystem::operations() {
  static const fuse_lowlevel_ops ops = makeOperations();
  static const fuse_lowlevel_ops gated = gatedByPowerCut(ops);
  return gated;
}

// FAT gives a file a new number whenever its inode is read in again, which happens once nothing
// holds the inode in memory. The kernel keeps our inodes as long as their names stay cached, so an
// unheld inode would live on; instead, a lookup that finds the node still in use answers with a
// new node once ("challenged"). When the kernel was only checking its cached name, it drops that
// name, and with it the inode unless something holds it, then looks the name up anew. That second
// lookup gets the old node if the kernel still has its inode (it is held: same number), or a new
// node with a new number if not. The kernel is asked, not our count of its lookups, because its
// forget may still be on the way. Dropping a folder's name also drops every unused name below it,
// so a held file down there comes back by a fresh lookup, not a check: its node is marked ahead.
std::pair<std::uint64_t, std::uint64_t> FuseFileSystem::remember(int fd, const struct stat& backing,
                                                                 std::uint64_t parent, bool byName) {
  const Identity identity = identityOf(backing);
  if (inodeNumbers_ == FuseInodeNumbers::NewOnEveryLookup) return addNode(fd, backing, parent, false);
  // A file closed just before this lookup is still held by the kernel until its release is
  // answered, which another server thread may not have done yet.
  if (inodeNumbers_ == FuseInodeNumbers::NewAfterForget) awaitTakenReleases();
  std::uint64_t candidate = 0;
  {
    std::lock_guard lock(nodesMutex_);
    if (auto it = nodeByIdentity_.find(identity); it != nodeByIdentity_.end()) candidate = it->second;
  }
  const bool afterForget = inodeNumbers_ == FuseInodeNumbers::NewAfterForget;
  const bool held = candidate != 0 && (!afterForget || kernelHolds(candidate));
  std::unique_lock lock(nodesMutex_);
  auto it = nodeByIdentity_.find(identity);
  if (it != nodeByIdentity_.end() && it->second == candidate && candidate != 0) {
    Node& node = *nodes_.at(candidate);
    if (!held) {
      nodeByIdentity_.erase(it);  // its forget is on the way; the node goes when that arrives
    } else if (afterForget && byName && !node.challenged) {
      if (S_ISDIR(backing.st_mode)) markHeldBelow(candidate);
      node.challenged = true;
      lock.unlock();
      return addNode(fd, backing, parent, false);
    } else {
      node.challenged = false;
      node.parent = parent;
      ++node.lookups;
      close(fd);
      return {candidate, node.reportedInode};
    }
  }
  lock.unlock();
  return addNode(fd, backing, parent, true);
}

void FuseFileSystem::markHeldBelow(std::uint64_t folder) {
  std::unordered_set<std::uint64_t> folders = {folder};
  for (bool grew = true; grew;) {
    grew = false;
    for (auto& [id, node] : nodes_) {
      if (folders.contains(node->parent) && !folders.contains(id)) {
        node->challenged = true;
        folders.insert(id);
        grew = true;
      }
    }
  }
}

void FuseFileSystem::releaseTaken() {
  std::lock_guard lock(releasesMutex_);
  ++releasesInFlight_;
}

void FuseFileSystem::releaseAnswered() {
  {
    std::lock_guard lock(releasesMutex_);
    --releasesInFlight_;
  }
  releasesAnswered_.notify_all();
}

// Releases never wait for anything but the handle table, so this wait ends; one taken after the
// lookup is waited for too, which costs only its answer.
void FuseFileSystem::awaitTakenReleases() {
  std::unique_lock lock(releasesMutex_);
  releasesAnswered_.wait(lock, [this] { return releasesInFlight_ == 0; });
}

bool FuseFileSystem::kernelHolds(std::uint64_t nodeId) {
  // Invalidating only the attributes never blocks without write-back caching, and it is refused
  // with ENOENT exactly when the kernel has no inode for the node.
  return fuse_lowlevel_notify_inval_inode(session_, nodeId, -1, 0) != -ENOENT;
}

std::pair<std::uint64_t, std::uint64_t> FuseFileSystem::addNode(int fd, const struct stat& backing,
                                                                std::uint64_t parent, bool findable) {
  std::lock_guard lock(nodesMutex_);
  const std::uint64_t nodeId = nextNumber_++;
  auto node = std::make_unique<Node>();
  node->fd = fd;
  node->identity = identityOf(backing);
  node->parent = parent;
  node->reportedInode = inodeNumbers_ == FuseInodeNumbers::Backing ? backing.st_ino : nodeId;
  node->lookups = 1;
  const std::uint64_t number = node->reportedInode;
  if (findable) nodeByIdentity_[node->identity] = nodeId;
  nodes_[nodeId] = std::move(node);
  return {nodeId, number};
}

void FuseFileSystem::forget(std::uint64_t nodeId, std::uint64_t lookups) {
  std::lock_guard lock(nodesMutex_);
  auto it = nodes_.find(nodeId);
  if (it == nodes_.end() || it->second->isRoot) return;
  Node& node = *it->second;
  node.lookups -= std::min(lookups, node.lookups);
  if (node.lookups > 0) return;
  if (auto byIdentity = nodeByIdentity_.find(node.identity);
      byIdentity != nodeByIdentity_.end() && byIdentity->second == nodeId)
    nodeByIdentity_.erase(byIdentity);
  close(node.fd);
  nodes_.erase(it);
}

FuseFileSystem::Node* FuseFileSystem::node(std::uint64_t nodeId) {
  std::lock_guard lock(nodesMutex_);
  auto it = nodes_.find(nodeId);
  return it == nodes_.end() ? nullptr : it->second.get();
}

std::uint64_t FuseFileSystem::listedInode(const Identity& identity) {
  if (inodeNumbers_ == FuseInodeNumbers::Backing) return identity.inode;
  std::lock_guard lock(nodesMutex_);
  if (inodeNumbers_ == FuseInodeNumbers::NewAfterForget) {
    // Like FAT: an entry whose inode is in memory shows its number, any other a number of its own.
    if (auto it = nodeByIdentity_.find(identity); it != nodeByIdentity_.end())
      return nodes_.at(it->second)->reportedInode;
  }
  return nextNumber_++;
}

// --- faults ---------------------------------------------------------------------------------

void FuseFileSystem::setFaults(const FuseFaults& faults) {
  FaultState state;
  state.faults = faults;
  if (!faults.readFile.empty()) {
    struct stat st;
    const std::filesystem::path file = backing_ / faults.readFile;
    if (lstat(file.c_str(), &st) != 0)
      throw std::runtime_error("no such file for a read fault: " + file.string() + ": " + std::strerror(errno));
    state.readFile = identityOf(st);
  }
  {
    std::lock_guard lock(faultsMutex_);
    faults_ = std::move(state);
  }
  faultsChanged_.notify_all();
}

void FuseFileSystem::awaitStatfs() {
  ++statfsRequests_;
  std::unique_lock lock(faultsMutex_);
  faultsChanged_.wait(lock, [this] { return released_ || !faults_.faults.holdStatfs; });
}

void FuseFileSystem::releaseHeldRequests() {
  {
    std::lock_guard lock(faultsMutex_);
    released_ = true;
  }
  faultsChanged_.notify_all();
}

bool FuseFileSystem::counts(const FaultState& state, const Identity& identity) const {
  return state.faults.readLimit && (!state.readFile || *state.readFile == identity);
}

bool FuseFileSystem::readLimitReached(const FaultState& state) const {
  return state.faults.readLimit && state.readBytes >= *state.faults.readLimit;
}

bool FuseFileSystem::vanished(const Identity& identity) {
  std::lock_guard lock(faultsMutex_);
  return faults_.faults.readFailure == FuseFaults::ReadFailure::Vanish && readLimitReached(faults_) &&
         counts(faults_, identity);
}

int FuseFileSystem::descriptorErrno(const Identity& identity) {
  std::lock_guard lock(faultsMutex_);
  const bool gone = faults_.faults.readFailure == FuseFaults::ReadFailure::Vanish && readLimitReached(faults_) &&
                    counts(faults_, identity);
  return gone ? faults_.faults.vanishedErrno : 0;
}

std::pair<std::size_t, int> FuseFileSystem::grantRead(const Identity& identity, std::size_t wanted) {
  std::unique_lock lock(faultsMutex_);
  auto holding = [this] {
    return !released_ && faults_.faults.holdReadsAfter && faults_.bytesBeforeHold >= *faults_.faults.holdReadsAfter;
  };
  if (holding()) {
    ++heldReads_;
    ++readHolds_;
    faultsChanged_.wait(lock, [&] { return !holding(); });
    --heldReads_;
  }
  if (faults_.faults.holdReadsAfter && !released_) {
    wanted = static_cast<std::size_t>(
        std::min<std::uint64_t>(wanted, *faults_.faults.holdReadsAfter - faults_.bytesBeforeHold));
    faults_.bytesBeforeHold += wanted;
  }
  if (!counts(faults_, identity)) return {wanted, 0};
  if (readLimitReached(faults_))
    return {0, faults_.faults.readFailure == FuseFaults::ReadFailure::Eio ? EIO : faults_.faults.vanishedErrno};
  const std::uint64_t left = *faults_.faults.readLimit - faults_.readBytes;
  const std::size_t granted = static_cast<std::size_t>(std::min<std::uint64_t>(wanted, left));
  faults_.readBytes += granted;
  return {granted, 0};
}

void FuseFileSystem::returnReadBytes(const Identity& identity, std::size_t unused) {
  std::lock_guard lock(faultsMutex_);
  if (faults_.faults.holdReadsAfter)
    faults_.bytesBeforeHold -= std::min<std::uint64_t>(unused, faults_.bytesBeforeHold);
  if (counts(faults_, identity)) faults_.readBytes -= std::min<std::uint64_t>(unused, faults_.readBytes);
}

std::pair<std::size_t, int> FuseFileSystem::grantWrite(std::size_t wanted) {
  std::lock_guard lock(faultsMutex_);
  if (!faults_.faults.writeLimit) return {wanted, 0};
  if (faults_.writtenBytes >= *faults_.faults.writeLimit) return {0, ENOSPC};
  const std::uint64_t left = *faults_.faults.writeLimit - faults_.writtenBytes;
  const std::size_t granted = static_cast<std::size_t>(std::min<std::uint64_t>(wanted, left));
  faults_.writtenBytes += granted;
  return {granted, 0};
}

void FuseFileSystem::returnWriteBytes(std::size_t unused) {
  std::lock_guard lock(faultsMutex_);
  if (faults_.faults.writeLimit) faults_.writtenBytes -= std::min<std::uint64_t>(unused, faults_.writtenBytes);
}

bool FuseFileSystem::failsFileFsync() {
  std::lock_guard lock(faultsMutex_);
  return faults_.faults.failFileFsync;
}

bool FuseFileSystem::failsFolderFsync() {
  std::lock_guard lock(faultsMutex_);
  return faults_.faults.failFolderFsync;
}

}  // namespace TestSupport
