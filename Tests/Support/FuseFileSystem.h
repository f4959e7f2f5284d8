// The file system behind FuseMount: low-level FUSE operations passing through to a backing folder,
// with the inode numbering, rename-flag refusal and faults that FuseMount's options choose.
// Operations run on any number of server threads; one mutex guards the node table and one the
// faults, and neither is held during a system call.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "FuseMount.h"

struct fuse_lowlevel_ops;
struct fuse_session;

namespace TestSupport {

class FusePowerCut;

class FuseFileSystem {
 public:
  // Throws std::runtime_error when `backing` cannot be opened as a folder.
  FuseFileSystem(const std::filesystem::path& backing, const FuseMountOptions& options);
  ~FuseFileSystem();
  FuseFileSystem(const FuseFileSystem&) = delete;
  FuseFileSystem& operator=(const FuseFileSystem&) = delete;

  // The operations table for fuse_session_new; its user data must be this object.
  static const fuse_lowlevel_ops& operations();
  // The session serving this file system, before the first request; lookups ask the kernel
  // through it which inodes it still has.
  void attachSession(fuse_session* session) { session_ = session; }

  // Throws std::runtime_error when faults.readFile does not exist (the old faults stay).
  void setFaults(const FuseFaults& faults);

  // The kernel sends a closed file's release in the background, after close() has returned, and
  // keeps the inode until the release is answered. The server counts each release as it takes it
  // from the device and again once answered, so that a lookup taken after it can wait for that
  // answer before it asks the kernel which inodes are still held.
  void releaseTaken();
  void releaseAnswered();

  // What the operations need; public only so that the operation functions can reach it.
  struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const Identity&) const = default;
  };
  struct IdentityHash {
    std::size_t operator()(const Identity& id) const noexcept { return std::hash<ino_t>()(id.inode) ^ id.device; }
  };
  struct Node {
    int fd = -1;  // O_PATH, no follow: the backing object itself
    Identity identity;
    std::uint64_t reportedInode = 0;
    std::uint64_t lookups = 0;
    std::uint64_t parent = 0;  // the folder's node it was last looked up in
    bool isRoot = false;
    bool challenged = false;  // see remember()
  };

  // An open folder. Its listing is taken afresh whenever reading starts from the beginning, so
  // that rewinddir sees changes, and stays fixed while the kernel pages through it.
  struct FolderHandle {
    struct Entry {
      std::string name;
      Identity identity;
      unsigned char type;
    };
    int fd = -1;
    std::vector<Entry> entries;
    ~FolderHandle();
  };
  // Open descriptors until the kernel releases them. The kernel sends releases in the background,
  // so some may still be on their way at unmount; those are closed with the file system.
  void keepFile(int fd);
  void releaseFile(int fd);
  FolderHandle* keepFolder(std::unique_ptr<FolderHandle> folder);
  void releaseFolder(FolderHandle* folder);

  // Finds or makes the node to answer a lookup (`byName`) or a creation with, for a backing object
  // (taking `fd`), counts the kernel's lookup and returns its node id and reported number.
  std::pair<std::uint64_t, std::uint64_t> remember(int fd, const struct stat& backing, std::uint64_t parent,
                                                   bool byName);
  void forget(std::uint64_t nodeId, std::uint64_t lookups);
  // The node for an id the kernel holds; nullptr for an id it has no business sending.
  Node* node(std::uint64_t nodeId);
  // The number readdir reports for a backing entry.
  std::uint64_t listedInode(const Identity& identity);

  // Faults, as the operations ask about them. A vanished object refuses name-based access;
  // descriptorErrno is what descriptor-based access to it answers (0: no fault).
  bool vanished(const Identity& identity);
  int descriptorErrno(const Identity& identity);
  // How many of `wanted` bytes a read of `identity` may deliver, or the errno to fail it with;
  // first waits while holdReadsAfter holds reads back. A caller that delivers fewer than
  // granted hands the rest back with returnReadBytes.
  std::pair<std::size_t, int> grantRead(const Identity& identity, std::size_t wanted);
  void returnReadBytes(const Identity& identity, std::size_t unused);
  std::pair<std::size_t, int> grantWrite(std::size_t wanted);
  void returnWriteBytes(std::size_t unused);
  // A statfs request: counted, then held while the faults say so (until releaseHeldRequests()).
  void awaitStatfs();
  std::uint64_t statfsRequests() const { return statfsRequests_.load(); }
  std::uint64_t heldReads() const { return heldReads_.load(); }
  std::uint64_t readHoldsSoFar() const { return readHolds_.load(); }
  // Lets every held request answer, now and from now on (before the mount goes).
  void releaseHeldRequests();
  bool failsFileFsync();
  bool failsFolderFsync();
  int renameFlagsErrno() const { return renameFlagsErrno_; }
  FuseInodeNumbers inodeNumbers() const { return inodeNumbers_; }
  // The power cut the options attached, or nullptr.
  FusePowerCut* powerCut() const { return powerCut_.get(); }

 private:
  struct FaultState {
    FuseFaults faults;
    std::optional<Identity> readFile;
    std::uint64_t readBytes = 0;
    std::uint64_t writtenBytes = 0;
    std::uint64_t bytesBeforeHold = 0;  // read since the faults were set, for holdReadsAfter
  };
  bool kernelHolds(std::uint64_t nodeId);
  void awaitTakenReleases();
  void markHeldBelow(std::uint64_t folder);  // with nodesMutex_ held
  std::pair<std::uint64_t, std::uint64_t> addNode(int fd, const struct stat& backing, std::uint64_t parent,
                                                  bool findable);
  bool counts(const FaultState& state, const Identity& identity) const;
  bool readLimitReached(const FaultState& state) const;

  const FuseInodeNumbers inodeNumbers_;
  const int renameFlagsErrno_;
  const std::filesystem::path backing_;
  const std::shared_ptr<FusePowerCut> powerCut_;
  fuse_session* session_ = nullptr;

  std::mutex nodesMutex_;
  std::unordered_map<std::uint64_t, std::unique_ptr<Node>> nodes_;
  // Where a backing object's node is reused, the node the kernel still holds for it.
  std::unordered_map<Identity, std::uint64_t, IdentityHash> nodeByIdentity_;
  std::uint64_t nextNumber_ = 2;  // node ids and new inode numbers; 1 is the root

  std::mutex faultsMutex_;
  FaultState faults_;
  std::condition_variable faultsChanged_;  // with faultsMutex_: held requests look again
  bool released_ = false;
  std::atomic<std::uint64_t> statfsRequests_{0};
  std::atomic<std::uint64_t> heldReads_{0};
  std::atomic<std::uint64_t> readHolds_{0};

  std::mutex releasesMutex_;
  std::condition_variable releasesAnswered_;  // with releasesMutex_
  std::uint64_t releasesInFlight_ = 0;

  std::mutex handlesMutex_;
  std::unordered_set<int> openFiles_;
  std::unordered_map<FolderHandle*, std::unique_ptr<FolderHandle>> openFolders_;
};

}  // namespace TestSupport
