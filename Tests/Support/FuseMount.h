// A small FUSE file system for tests: passes through to a backing folder, mounted on a fresh
// folder by server threads inside the test process, with unstable inode numbers, refused rename
// flags and injected faults on request. Make and destroy a FuseMount on one thread; setFaults()
// and any use of the mounted files may come from any thread.
#pragma once

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "TempDir.h"

namespace TestSupport {

class FuseFileSystem;
class FusePowerCut;
class FuseServer;

// What st_ino the mount reports (files and folders alike; the root keeps 1 or its own). Each new
// number comes with a new kernel inode, so stat, fstat and readdir agree the way they do on a real
// file system of that kind.
enum class FuseInodeNumbers {
  // The backing file's own number: stable, like ext4.
  Backing,
  // Like FAT and exFAT, deterministically: a number lasts while something holds the inode (an open
  // descriptor, O_PATH included, a working folder); once nothing does, the next lookup of the same
  // path (lstat, open, fstatat through a held folder) gives a new number.
  NewAfterForget,
  // Every lookup of a path gives a new number, even while a descriptor holds the old one; that
  // descriptor keeps its own number. The harshest case, for code that must not trust st_ino.
  NewOnEveryLookup,
};

// Faults. Byte counts start when the faults are set; a counted transfer that crosses a limit is
// cut short at the limit, and the next one fails (at the end of a file too: no more EOF). Files are
// opened for direct I/O, past the kernel's page cache, so the counts are exactly the bytes callers
// asked for and got (and such files cannot be mapped with mmap).
struct FuseFaults {
  enum class ReadFailure {
    // Reads of the counted files fail with EIO.
    Eio,
    // The counted files are gone, as when the card is pulled: lookups, opens and stat of them
    // answer ENOENT, listings leave them out, and reads, writes and fsync on descriptors already
    // open answer `vanishedErrno`. With no `readFile` that is the whole tree; the mount root keeps
    // answering stat and statfs.
    Vanish,
  };
  // After this many bytes were read from the counted files, `readFailure` happens.
  std::optional<std::uint64_t> readLimit{};
  // The counted file, relative to the mount root; empty counts every file together. Resolved when
  // the faults are set (it follows that file through renames).
  std::string readFile{};
  ReadFailure readFailure = ReadFailure::Eio;
  int vanishedErrno = EIO;  // EIO or ENODEV, as card readers answer
  // Writes fail with ENOSPC after this many bytes were written to any file.
  std::optional<std::uint64_t> writeLimit{};
  bool failFileFsync = false;    // fsync and fdatasync of files answer EIO
  bool failFolderFsync = false;  // fsync of folders answers EIO
  // statfs (statvfs, df) does not answer until faults without this are set or the mount goes,
  // as on a hung network mount; stat, reads and everything else go on answering.
  bool holdStatfs = false;
  // After this many bytes were read from any file, reads wait until faults without this are
  // set or the mount goes, as on a stalled card reader: a job copying from the mount stands
  // still mid-file for as long as a test needs. A read crossing the count is cut short at it.
  // Setting the faults again with a new count lets that many more bytes through.
  std::optional<std::uint64_t> holdReadsAfter{};
};

struct FuseMountOptions {
  FuseInodeNumbers inodeNumbers = FuseInodeNumbers::Backing;
  // renameat2 with any flag (RENAME_NOREPLACE, RENAME_EXCHANGE) answers this; 0 passes the
  // flags through to the backing folder. Plain rename always works. The kernel answers EINVAL in
  // place of ENOSYS (and stops asking), and EEXIST itself when it already knows the target.
  int renameFlagsErrno = 0;
  FuseFaults faults{};
  // Keeps what was synchronised apart from what was not, and cuts the power on request
  // (FusePowerCut.h); shared, so that it outlives the mount and can restore the backing folder.
  std::shared_ptr<FusePowerCut> power{};
};

class FuseMount {
 public:
  // Whether this process can mount a FUSE file system (tries once, then remembers).
  static bool available();
  // Why not, for a skip message; empty when available().
  static std::string unavailableReason();

  // Mounts `backing` (an existing folder) on a fresh folder. The first mount of a process also
  // clears what crashed test processes left behind and starts a watcher that unmounts this
  // process's mounts should it die (FuseLeftovers.h). Throws std::runtime_error when mounting
  // fails; nothing stays mounted then.
  explicit FuseMount(const std::filesystem::path& backing, const FuseMountOptions& options = {});
  // Unmounts, even while descriptors into the mount are still open (they then fail with ENOTCONN).
  ~FuseMount();
  FuseMount(const FuseMount&) = delete;
  FuseMount& operator=(const FuseMount&) = delete;

  const std::filesystem::path& path() const { return mountPoint_; }
  std::filesystem::path operator/(std::string_view relative) const { return mountPoint_ / relative; }

  // Replaces the faults and restarts their byte counts. Throws std::runtime_error when `readFile`
  // does not exist in the backing folder (the old faults stay).
  void setFaults(const FuseFaults& faults);

  // How many statfs requests reached the file system so far (held ones included).
  std::uint64_t statfsRequests() const;
  // How many reads wait on holdReadsAfter now, and how many began to wait so far (a count
  // that grows tells that reads stood still again after the faults were set anew).
  std::uint64_t heldReads() const;
  std::uint64_t readHoldsSoFar() const;

 private:
  void unmount() noexcept;

  TempDir folder_;
  std::filesystem::path mountPoint_;
  std::unique_ptr<FuseFileSystem> fileSystem_;
  std::unique_ptr<FuseServer> server_;
};

}  // namespace TestSupport
