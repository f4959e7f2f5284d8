/*
 * Checks a FUSE mount that passes a backing folder through: contents and changes, inode numbers,
 * refused rename flags, injected faults, held requests and unmounting. A typical test prepares
 * files directly in the backing folder, mounts it, acts through the mount and compares with the
 * backing folder, which shows the truth without the mount in between. The read helpers return data
 * together with an errno, because a partial read followed by an error is often the expected
 * result. Where a request is held, a second thread makes it and the test waits on the mount's
 * counters before going on.
 */
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "FuseMount.h"
#include "MountTable.h"
#include "TempDir.h"

namespace TestSupport {
namespace {

class FuseMountTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, so the bodies can mount without asking
    // again.
    if (!FuseMount::available()) GTEST_SKIP() << "FUSE not available: " << FuseMount::unavailableReason();
  }

  // A fixture member outlives the mounts, which are locals of the test bodies, so the folder is
  // removed only after they are gone.
  TempDir backing_;
};

// Reads `fd` to its end in pieces of `piece` bytes; `error` is the errno that stopped it early.
struct ReadResult {
  std::string data;
  int error = 0;
};

// Starts at the descriptor's current position and keeps what came before a failure: an error after
// 200000 bytes gives those bytes and the errno. `error` stays 0 only when end of file was reached.
ReadResult readAll(int fd, std::size_t piece = 64 * 1024) {
  ReadResult result;
  std::vector<char> buffer(piece);
  for (;;) {
    const ssize_t n = read(fd, buffer.data(), buffer.size());
    if (n < 0) {
      result.error = errno;
      return result;
    }
    if (n == 0) return result;
    result.data.append(buffer.data(), static_cast<std::size_t>(n));
  }
}

// A failed open also comes back in `error`, with no data, so a caller that must tell it from a
// failed first read opens the file itself and calls readAll.
ReadResult readFileThrough(const std::filesystem::path& path, std::size_t piece = 64 * 1024) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {{}, errno};
  ReadResult result = readAll(fd, piece);
  close(fd);
  return result;
}

// Each call walks the path anew, which is the occasion for a mount to give a new number. lstat
// reports a link's own number, not its target's.
ino_t inodeOf(const std::filesystem::path& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) ADD_FAILURE() << "lstat " << path << ": " << std::strerror(errno);
  return st.st_ino;
}

// Asks about the inode the descriptor already holds and looks up no name, so it shows whether a
// held number stays.
ino_t inodeOf(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0) ADD_FAILURE() << "fstat: " << std::strerror(errno);
  return st.st_ino;
}

// The call is written as the argument, so it has finished before errno is read here. It fits calls
// that return 0 on success, not those that return a descriptor.
int errnoOf(int result) { return result == 0 ? 0 : errno; }

// A set, because a folder lists its names in no fixed order.
std::set<std::string> namesIn(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

// --- passing through ------------------------------------------------------------------------

TEST_F(FuseMountTest, FilesReadBackIdenticalThroughTheMount) {
  // Sizes at the edges: empty, one byte, one below 4096 and 4096 itself, 131073 as 128 KiB plus
  // one, and an uneven size above 3 MiB. The seed is size + 1 and so never 0, which would select
  // the repeating pattern instead of pseudo-random bytes.
  for (std::size_t size : {0u, 1u, 4095u, 4096u, 131073u, 3u * 1024 * 1024 + 17})
    writePatternFile(backing_ / ("f" + std::to_string(size)), size, static_cast<unsigned>(size + 1));
  writeFile(backing_ / "DCIM/100CANON/IMG 0001 照片.JPG", "jpeg bytes");
  FuseMount mount(backing_.path());

  for (std::size_t size : {0u, 1u, 4095u, 4096u, 131073u, 3u * 1024 * 1024 + 17}) {
    const std::string name = "f" + std::to_string(size);
    // Pieces of 10000 bytes make reads begin off the 4096-byte borders, at 10000, 20000 and so on.
    const ReadResult read = readFileThrough(mount / name, 10000);
    EXPECT_EQ(read.error, 0) << name;
    EXPECT_EQ(read.data, readFile(backing_ / name)) << name;
  }
  EXPECT_EQ(readFile(mount / "DCIM/100CANON/IMG 0001 照片.JPG"), "jpeg bytes");
  EXPECT_EQ(namesIn(mount / "DCIM/100CANON"), std::set<std::string>{"IMG 0001 照片.JPG"});
  EXPECT_EQ(std::filesystem::file_size(mount / "f4096"), 4096u);
}

TEST_F(FuseMountTest, ChangesThroughTheMountLandInTheBackingFolder) {
  FuseMount mount(backing_.path());
  // writeFile also creates the folder `new`, so folder creation passes through the mount too.
  writeFile(mount / "new/clip.mov", "movie");
  // The first entry is the access time, the second the modification time. A mount that kept whole
  // seconds only would lose the 123456789 nanoseconds checked below.
  const timespec times[2] = {{1000000000, 0}, {1700000000, 123456789}};
  ASSERT_EQ(utimensat(AT_FDCWD, (mount / "new/clip.mov").c_str(), times, 0), 0) << std::strerror(errno);
  std::filesystem::rename(mount / "new/clip.mov", mount / "new/clip2.mov");
  std::filesystem::create_symlink("clip2.mov", mount / "new/link");

  EXPECT_EQ(readFile(backing_ / "new/clip2.mov"), "movie");
  struct stat st;
  ASSERT_EQ(stat((backing_ / "new/clip2.mov").c_str(), &st), 0);
  EXPECT_EQ(st.st_mtim.tv_sec, 1700000000);
  EXPECT_EQ(st.st_mtim.tv_nsec, 123456789);
  EXPECT_EQ(std::filesystem::read_symlink(mount / "new/link"), "clip2.mov");
  // The order matters: remove() takes a folder only once it is empty.
  std::filesystem::remove(mount / "new/link");
  std::filesystem::remove(mount / "new/clip2.mov");
  std::filesystem::remove(mount / "new");
  EXPECT_FALSE(std::filesystem::exists(backing_ / "new"));
}

TEST_F(FuseMountTest, ServesReadersOnSeveralThreadsAtOnce) {
  const auto name = [](int i) { return std::string("f").append(std::to_string(i)); };
  for (int i = 0; i < 8; ++i) writePatternFile(backing_ / name(i), 512 * 1024, i + 1);
  FuseMount mount(backing_.path(), {.inodeNumbers = FuseInodeNumbers::NewAfterForget});
  std::vector<std::string> contents(8);
  std::vector<std::thread> readers;
  readers.reserve(8);
  // Each thread assigns only its own element and `contents` keeps its size, so no lock is needed;
  // the elements are compared after the joins.
  for (int i = 0; i < 8; ++i)
    readers.emplace_back([&, i] { contents[i] = readFileThrough(mount / name(i), 7000).data; });
  for (std::thread& reader : readers) reader.join();
  for (int i = 0; i < 8; ++i) EXPECT_EQ(contents[i], readFile(backing_ / name(i))) << i;
}

// --- inode numbers --------------------------------------------------------------------------

TEST_F(FuseMountTest, BackingNumbersAreTheBackingFilesOwnAndStay) {
  writeFile(backing_ / "a", "a");
  FuseMount mount(backing_.path());
  EXPECT_EQ(inodeOf(mount / "a"), inodeOf(backing_ / "a"));
  // Looks the name up twice more, since a number could match once and change at the next lookup.
  EXPECT_EQ(inodeOf(mount / "a"), inodeOf(mount / "a"));
}

TEST_F(FuseMountTest, NewAfterForgetChangesTheNumberOncePathIsNotHeld) {
  writeFile(backing_ / "d/a", "a");
  FuseMount mount(backing_.path(), {.inodeNumbers = FuseInodeNumbers::NewAfterForget});
  std::set<ino_t> seen;
  // Nothing holds the file between rounds. The set drops repeats, so one number used twice would
  // leave 19 entries instead of 20.
  for (int i = 0; i < 20; ++i) seen.insert(inodeOf(mount / "d/a"));
  EXPECT_EQ(seen.size(), 20u) << "every unheld lookup must give a new number";
}

TEST_F(FuseMountTest, NewAfterForgetChangesTheNumberOfFilesBelowAHeldFolder) {
  writeFile(backing_ / "DCIM/a", "a");
  FuseMount mount(backing_.path(), {.inodeNumbers = FuseInodeNumbers::NewAfterForget});
  // Held open to the end, so the folder keeps its number while the file below it, held by nobody,
  // changes its own.
  const int folder = open((mount / "DCIM").c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  ASSERT_GE(folder, 0);
  const ino_t folderNumber = inodeOf(folder);
  struct stat first, second;
  // Looks up the one name relative to the held folder, so the path down to the folder is not
  // walked again in between.
  ASSERT_EQ(fstatat(folder, "a", &first, AT_SYMLINK_NOFOLLOW), 0);
  ASSERT_EQ(fstatat(folder, "a", &second, AT_SYMLINK_NOFOLLOW), 0);
  EXPECT_NE(first.st_ino, second.st_ino);
  EXPECT_EQ(inodeOf(mount / "DCIM"), folderNumber);
  EXPECT_EQ(inodeOf(folder), folderNumber);
  close(folder);
}

TEST_F(FuseMountTest, NewAfterForgetKeepsTheNumberWhileADescriptorHoldsTheInode) {
  // Deeper files matter: checking a folder's name drops the unused names below it.
  for (const char* file : {"a", "DCIM/a", "DCIM/100CANON/a"}) writeFile(backing_ / file, "a");
  FuseMount mount(backing_.path(), {.inodeNumbers = FuseInodeNumbers::NewAfterForget});
  for (const std::filesystem::path file : {"a", "DCIM/a", "DCIM/100CANON/a"}) {
    // O_PATH takes hold of the inode without opening the file for reading. Both ways of holding
    // must keep the number.
    for (int flags : {O_PATH, O_RDONLY}) {
      SCOPED_TRACE(file.string() + (flags == O_PATH ? " O_PATH" : " O_RDONLY"));
      const int fd = open((mount / file.string()).c_str(), flags | O_NOFOLLOW | O_CLOEXEC);
      ASSERT_GE(fd, 0) << std::strerror(errno);
      const ino_t held = inodeOf(fd);
      EXPECT_EQ(inodeOf(mount / file.string()), held);
      EXPECT_EQ(inodeOf(mount / file.string()), held);
      EXPECT_EQ(inodeOf(fd), held);
      // A listing shows the number of an inode in memory, as FAT does.
      DIR* dir = opendir((mount / file.parent_path().string()).c_str());
      ASSERT_NE(dir, nullptr);
      // Stays 0 if the listing lacks the name, and the comparison with the held number then fails.
      ino_t listed = 0;
      while (const dirent* entry = readdir(dir))
        if (std::string(entry->d_name) == "a") listed = entry->d_ino;
      closedir(dir);
      EXPECT_EQ(listed, held);
      close(fd);
      // The counterpart of the checks above: once the descriptor is closed the number must change,
      // so it was the descriptor that kept it.
      EXPECT_NE(inodeOf(mount / file.string()), held);
    }
  }
}

TEST_F(FuseMountTest, NewOnEveryLookupChangesEvenWhileHeldButTheDescriptorKeepsItsNumber) {
  writeFile(backing_ / "a", "a");
  FuseMount mount(backing_.path(), {.inodeNumbers = FuseInodeNumbers::NewOnEveryLookup});
  // Stays open through both lookups below. Under NewAfterForget this would pin the number; here
  // three different numbers are expected, while the descriptor goes on reporting its first one.
  const int fd = open((mount / "a").c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  ASSERT_GE(fd, 0) << std::strerror(errno);
  const ino_t held = inodeOf(fd);
  const ino_t first = inodeOf(mount / "a");
  const ino_t second = inodeOf(mount / "a");
  EXPECT_NE(first, held);
  EXPECT_NE(second, held);
  EXPECT_NE(first, second);
  EXPECT_EQ(inodeOf(fd), held);
  close(fd);
}

TEST_F(FuseMountTest, UnstableNumbersStillReachTheSameContent) {
  writeFile(backing_ / "a", "first");
  for (FuseInodeNumbers mode : {FuseInodeNumbers::NewAfterForget, FuseInodeNumbers::NewOnEveryLookup}) {
    FuseMount mount(backing_.path(), {.inodeNumbers = mode});
    const int fd = open((mount / "a").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    writeFile(mount / "a", "second");  // another lookup and open of the same file meanwhile
    // The descriptor was opened before the rewrite and still stands at offset 0. Reading the new
    // text shows that the old and the new inode number lead to one backing file and that no stale
    // content is served.
    EXPECT_EQ(readAll(fd).data, "second");
    close(fd);
    // Puts the first text back; otherwise the next mode would start with `second` in place and its
    // check would prove nothing.
    writeFile(mount / "a", "first");
  }
}

// --- rename flags ---------------------------------------------------------------------------

struct RenameCase {
  // `configured` is the errno the mount is told to refuse rename flags with, `seen` the one the
  // caller of renameat2 gets. The kernel stands between them, so they can differ.
  int configured;
  int seen;
};

class FuseRenameFlagsTest : public FuseMountTest, public ::testing::WithParamInterface<RenameCase> {};

TEST_P(FuseRenameFlagsTest, NoReplaceIsRefusedAndPlainRenameWorks) {
  writeFile(backing_ / "a", "a");
  writeFile(backing_ / "existing", "e");
  FuseMount mount(backing_.path(), {.renameFlagsErrno = GetParam().configured});

  EXPECT_EQ(errnoOf(renameat2(AT_FDCWD, (mount / "a").c_str(), AT_FDCWD, (mount / "b").c_str(), RENAME_NOREPLACE)),
            GetParam().seen);
  // A refused rename must change nothing: the source is still there and the target was not made.
  EXPECT_TRUE(std::filesystem::exists(backing_ / "a"));
  EXPECT_FALSE(std::filesystem::exists(backing_ / "b"));
  // An existing target is refused by the kernel itself before we are asked.
  EXPECT_EQ(
      errnoOf(renameat2(AT_FDCWD, (mount / "a").c_str(), AT_FDCWD, (mount / "existing").c_str(), RENAME_NOREPLACE)),
      EEXIST);

  EXPECT_EQ(errnoOf(rename((mount / "a").c_str(), (mount / "b").c_str())), 0);
  // Without flags the target is replaced, so `existing` goes from `e` to `a`.
  EXPECT_EQ(errnoOf(rename((mount / "b").c_str(), (mount / "existing").c_str())), 0);
  EXPECT_EQ(readFile(backing_ / "existing"), "a");
}

// ENOSYS is the case that changes on the way: the kernel's FUSE client takes it to mean that the
// call is not implemented and gives its caller EINVAL. Tests are named by `configured`, because
// `seen` is EINVAL twice and names within a suite must differ.
INSTANTIATE_TEST_SUITE_P(Errnos, FuseRenameFlagsTest,
                         ::testing::Values(RenameCase{EINVAL, EINVAL}, RenameCase{EOPNOTSUPP, EOPNOTSUPP},
                                           RenameCase{ENOSYS, EINVAL}),
                         [](const auto& caseInfo) { return std::string(strerrorname_np(caseInfo.param.configured)); });

TEST_F(FuseMountTest, RenameFlagsPassThroughWhenNotRefused) {
  writeFile(backing_ / "a", "a");
  writeFile(backing_ / "existing", "e");
  FuseMount mount(backing_.path());
  EXPECT_EQ(errnoOf(renameat2(AT_FDCWD, (mount / "a").c_str(), AT_FDCWD, (mount / "b").c_str(), RENAME_NOREPLACE)), 0);
  EXPECT_EQ(readFile(backing_ / "b"), "a");
  // Before the swap `b` holds `a` and `existing` holds `e`. RENAME_EXCHANGE needs both names to
  // exist, so this comes after the rename to `b`.
  EXPECT_EQ(
      errnoOf(renameat2(AT_FDCWD, (mount / "b").c_str(), AT_FDCWD, (mount / "existing").c_str(), RENAME_EXCHANGE)), 0);
  EXPECT_EQ(readFile(backing_ / "existing"), "a");
}

// --- read faults ----------------------------------------------------------------------------

TEST_F(FuseMountTest, ReadsOfTheChosenFileFailWithEioAfterTheLimit) {
  writePatternFile(backing_ / "DCIM/big.mov", 1024 * 1024);
  // 307200 bytes, more than the limit of 200000, so reading it whole shows that only the chosen
  // file is counted.
  writePatternFile(backing_ / "other.mov", 300 * 1024);
  FuseMount mount(backing_.path());
  mount.setFaults({.readLimit = 200000, .readFile = "DCIM/big.mov"});

  // 200000 is 3 * 65536 + 3392, so the limit falls inside the fourth piece. The 3392 bytes before
  // it must still arrive, and only then the error.
  const ReadResult big = readFileThrough(mount / "DCIM/big.mov", 65536);
  EXPECT_EQ(big.error, EIO);
  EXPECT_EQ(big.data, readFile(backing_ / "DCIM/big.mov").substr(0, 200000));
  EXPECT_EQ(readFileThrough(mount / "DCIM/big.mov").error, EIO) << "the failure lasts";
  const ReadResult other = readFileThrough(mount / "other.mov");
  EXPECT_EQ(other.error, 0);
  EXPECT_EQ(other.data.size(), 300u * 1024);

  // A set without faults lifts the failure on the live mount, and the file reads whole again.
  mount.setFaults({});
  EXPECT_EQ(readFileThrough(mount / "DCIM/big.mov").data, readFile(backing_ / "DCIM/big.mov"));
}

TEST_F(FuseMountTest, ReadLimitWithoutAFileCountsEveryFileTogether) {
  writePatternFile(backing_ / "a", 1000);
  writePatternFile(backing_ / "b", 1000);
  FuseMount mount(backing_.path(), {.faults = {.readLimit = 1500}});
  EXPECT_EQ(readFileThrough(mount / "a").data.size(), 1000u);
  const ReadResult b = readFileThrough(mount / "b");
  // `a` used 1000 of the 1500 bytes, which leaves 500 for `b`.
  EXPECT_EQ(b.data.size(), 500u);
  EXPECT_EQ(b.error, EIO);
  // This file was read whole a moment ago; it fails now because the shared allowance is used up.
  EXPECT_EQ(readFileThrough(mount / "a").error, EIO);
}

// The parameter is the errno that a descriptor opened before the vanishing gets from then on.
class FuseVanishTest : public FuseMountTest, public ::testing::WithParamInterface<int> {};

TEST_P(FuseVanishTest, TheChosenFileVanishesMidRead) {
  writePatternFile(backing_ / "DCIM/clip.mov", 100000);
  writeFile(backing_ / "DCIM/other.jpg", "still here");
  FuseMount mount(backing_.path());
  mount.setFaults({.readLimit = 30000,
                   .readFile = "DCIM/clip.mov",
                   .readFailure = FuseFaults::ReadFailure::Vanish,
                   .vanishedErrno = GetParam()});

  // Opened here and not by readFileThrough, because the checks after the failure need the same
  // descriptor.
  const int fd = open((mount / "DCIM/clip.mov").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  const ReadResult clip = readAll(fd, 8192);
  // 30000 is 3 * 8192 + 5424, so the file goes in the middle of the fourth piece.
  EXPECT_EQ(clip.data.size(), 30000u);
  EXPECT_EQ(clip.error, GetParam());
  char byte;
  // Offset 0 was delivered earlier, so this shows that the whole file is gone for the descriptor,
  // not just the part beyond the limit.
  EXPECT_EQ(pread(fd, &byte, 1, 0), -1);
  EXPECT_EQ(errno, GetParam());
  close(fd);

  struct stat st;
  // A lookup by name says ENOENT whatever the parameter is; only the old descriptor sees the
  // chosen errno.
  EXPECT_EQ(errnoOf(lstat((mount / "DCIM/clip.mov").c_str(), &st)), ENOENT);
  EXPECT_EQ(readFileThrough(mount / "DCIM/clip.mov").error, ENOENT);
  EXPECT_EQ(namesIn(mount / "DCIM"), std::set<std::string>{"other.jpg"});
  EXPECT_EQ(readFile(mount / "DCIM/other.jpg"), "still here");
  EXPECT_TRUE(std::filesystem::exists(backing_ / "DCIM/clip.mov")) << "only hidden, not deleted";
}

INSTANTIATE_TEST_SUITE_P(Errnos, FuseVanishTest, ::testing::Values(EIO, ENODEV),
                         [](const auto& caseInfo) { return std::string(strerrorname_np(caseInfo.param)); });

TEST_F(FuseMountTest, ThePulledCardTakesEverythingWithIt) {
  writePatternFile(backing_ / "DCIM/a.mov", 50000);
  writeFile(backing_ / "DCIM/b.jpg", "b");
  FuseMount mount(backing_.path());
  // Opened before the fault, to see afterwards what an older folder descriptor still reaches.
  const int folder = open((mount / "DCIM").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(folder, 0);
  // With no file named, the bytes of all files count and the whole tree vanishes. The errno is
  // left at its default, which the checks below expect to be EIO.
  mount.setFaults({.readLimit = 20000, .readFailure = FuseFaults::ReadFailure::Vanish});

  const ReadResult a = readFileThrough(mount / "DCIM/a.mov", 4096);
  EXPECT_EQ(a.data.size(), 20000u);
  EXPECT_EQ(a.error, EIO);
  struct stat st;
  for (const char* name : {"DCIM", "DCIM/a.mov", "DCIM/b.jpg"})
    EXPECT_EQ(errnoOf(lstat((mount / name).c_str(), &st)), ENOENT) << name;
  // openat returns a descriptor on success, which errnoOf would take for a failure, so the result
  // is turned into 0 or -1 first.
  EXPECT_EQ(errnoOf(openat(folder, "b.jpg", O_RDONLY | O_CLOEXEC) < 0 ? -1 : 0), ENOENT);
  // The folder's own descriptor gets EIO, while a name looked up below it gets ENOENT.
  EXPECT_EQ(errnoOf(fsync(folder)), EIO);
  close(folder);
  EXPECT_EQ(errnoOf(stat(mount.path().c_str(), &st)), 0) << "the mount itself stays healthy";
}

// --- write and fsync faults -----------------------------------------------------------------

TEST_F(FuseMountTest, WritesFailWithEnospcAfterTheLimit) {
  FuseMount mount(backing_.path(), {.faults = {.writeLimit = 100000}});
  writeFile(mount / "small", std::string(30000, 's'));
  const int fd = open((mount / "big").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  const std::string piece(16384, 'b');
  std::size_t written = 0;
  int error = 0;
  // Only an error ends the loop. A short write is added to the total and the next write asks
  // again.
  for (;;) {
    const ssize_t n = write(fd, piece.data(), piece.size());
    if (n < 0) {
      error = errno;
      break;
    }
    written += static_cast<std::size_t>(n);
  }
  close(fd);
  EXPECT_EQ(error, ENOSPC);
  // The limit counts both files: `small` took 30000 of 100000, which leaves 70000. That is four
  // pieces of 16384 and a short one of 4464 before ENOSPC.
  EXPECT_EQ(written, 70000u);
  // What write() reported as written must also be what reached the backing file.
  EXPECT_EQ(std::filesystem::file_size(backing_ / "big"), 70000u);
}

TEST_F(FuseMountTest, FsyncFaultsHitFilesAndFoldersSeparately) {
  writeFile(backing_ / "d/f", "f");
  FuseMount mount(backing_.path());
  const int file = open((mount / "d/f").c_str(), O_RDWR | O_CLOEXEC);
  const int folder = open((mount / "d").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(file, 0);
  ASSERT_GE(folder, 0);
  // Both calls work before a fault is set, so the failures below come from the faults.
  EXPECT_EQ(errnoOf(fsync(file)), 0);
  EXPECT_EQ(errnoOf(fsync(folder)), 0);

  mount.setFaults({.failFileFsync = true});
  EXPECT_EQ(errnoOf(fsync(file)), EIO);
  // fdatasync must fail along with fsync, or code that uses it would miss the fault.
  EXPECT_EQ(errnoOf(fdatasync(file)), EIO);
  EXPECT_EQ(errnoOf(fsync(folder)), 0);

  // Each call replaces the whole set of faults: failFileFsync is false again here, so the file's
  // fsync works once more.
  mount.setFaults({.failFolderFsync = true});
  EXPECT_EQ(errnoOf(fsync(file)), 0);
  EXPECT_EQ(errnoOf(fsync(folder)), EIO);
  close(file);
  close(folder);
}

TEST_F(FuseMountTest, FaultOnAMissingFileIsRefused) {
  FuseMount mount(backing_.path());
  // Refused at once, so a mistyped name cannot leave a test running without its fault.
  EXPECT_THROW(mount.setFaults({.readLimit = 1, .readFile = "nothing"}), std::runtime_error);
}

// --- unmounting -----------------------------------------------------------------------------

TEST_F(FuseMountTest, HeldStatfsAnswersOnlyOnceReleasedWhileStatGoesOn) {
  writeFile(backing_ / "a.txt", "abc");
  FuseFaults faults;
  faults.holdStatfs = true;
  FuseMount mount(backing_.path(), {.faults = faults});
  // Set only after statvfs has returned, so while it is false the call is still held. Atomic,
  // because two threads use it.
  std::atomic<bool> answered = false;
  std::thread reader([&] {
    struct statvfs st;
    EXPECT_EQ(statvfs(mount.path().c_str(), &st), 0);
    answered = true;
  });
  while (mount.statfsRequests() == 0) std::this_thread::yield();
  // The held request does not stop other requests.
  struct stat st;
  EXPECT_EQ(stat((mount / "a.txt").c_str(), &st), 0);
  EXPECT_EQ(readFileThrough(mount / "a.txt").data, "abc");
  EXPECT_FALSE(answered);
  // Must come before the join, which would otherwise wait for an answer that is still held.
  mount.setFaults({});
  reader.join();
  EXPECT_TRUE(answered);
  // Still one: releasing the hold answered the waiting request, and nothing asked a second time.
  EXPECT_EQ(mount.statfsRequests(), 1u);
}

TEST_F(FuseMountTest, UnmountReleasesAHeldStatfs) {
  FuseFaults faults;
  faults.holdStatfs = true;
  // Declared outside the block, because the mount's destructor has to run while the thread is
  // still waiting; the join comes afterwards.
  std::thread reader;
  {
    FuseMount mount(backing_.path(), {.faults = faults});
    // The path is copied into the lambda, since the mount object may be gone before the thread has
    // finished with it.
    reader = std::thread([path = mount.path()] {
      struct statvfs st;
      statvfs(path.c_str(), &st);  // answers either way once the mount goes
    });
    while (mount.statfsRequests() == 0) std::this_thread::yield();
  }
  // Returns only if unmounting ended the held call; a call left waiting would hang the test here.
  reader.join();
}

// A stalled reader: reads stop at the count and go on, count by count, as the faults say.
TEST_F(FuseMountTest, HeldReadsStopAtTheCountAndGoOnWhenTheFaultsChange) {
  writePatternFile(backing_ / "a.mov", 300 * 1024, 1);
  writePatternFile(backing_ / "b.mov", 300 * 1024, 2);
  // The file is three times the count, so the reader can be stopped more than once before its end.
  FuseMount mount(backing_.path(), {.faults = {.holdReadsAfter = 100 * 1024}});
  std::atomic<bool> done = false;
  ReadResult a;
  std::thread reader([&] {
    a = readFileThrough(mount / "a.mov", 64 * 1024);
    done = true;
  });
  while (mount.heldReads() == 0) std::this_thread::yield();
  // Other requests go on meanwhile.
  struct stat st;
  EXPECT_EQ(stat((mount / "b.mov").c_str(), &st), 0);
  EXPECT_FALSE(done);

  // This counter gives the holds in total, heldReads() those standing now. After the second stop
  // they are 2 and 1, so only the total can tell the second stop from the first.
  EXPECT_EQ(mount.readHoldsSoFar(), 1u);

  // 100 KiB more: the reader stands again at 200 KiB.
  mount.setFaults({.holdReadsAfter = 100 * 1024});
  while (mount.readHoldsSoFar() < 2) std::this_thread::yield();
  EXPECT_FALSE(done);
  EXPECT_EQ(mount.heldReads(), 1u);
  // Without a count the remaining 100 KiB pass with no further stop.
  mount.setFaults({});
  reader.join();
  // The thread fills `a`, so it is looked at only after the join.
  EXPECT_EQ(a.error, 0);
  EXPECT_EQ(a.data, readFile(backing_ / "a.mov")) << "every byte arrives, in order";
  EXPECT_EQ(mount.heldReads(), 0u);
}

TEST_F(FuseMountTest, UnmountReleasesAHeldRead) {
  writePatternFile(backing_ / "a.mov", 64 * 1024);
  std::thread reader;
  {
    // A count of 0 holds the very first read, before a byte is delivered.
    FuseMount mount(backing_.path(), {.faults = {.holdReadsAfter = 0}});
    reader = std::thread([path = mount / "a.mov"] { readFileThrough(path); });  // answers either way
    while (mount.heldReads() == 0) std::this_thread::yield();
  }
  // As with statfs above, a read that unmounting did not release would keep this join waiting.
  reader.join();
}

TEST_F(FuseMountTest, UnmountLeavesNoMountBehind) {
  writeFile(backing_ / "a", "a");
  // Copied out of the mount, as it is asked about again when the object is gone.
  std::filesystem::path mountPoint;
  {
    FuseMount mount(backing_.path());
    mountPoint = mount.path();
    // Shows that the check can say yes for this path, which gives the no after the block its
    // meaning.
    EXPECT_TRUE(isMountPoint(mountPoint));
    EXPECT_EQ(readFile(mount / "a"), "a");
  }
  EXPECT_FALSE(isMountPoint(mountPoint));
}

TEST_F(FuseMountTest, UnmountSucceedsWhileADescriptorIsStillOpen) {
  writeFile(backing_ / "a", "abc");
  std::filesystem::path mountPoint;
  int fd = -1;
  {
    FuseMount mount(backing_.path());
    mountPoint = mount.path();
    // Left open past the end of the block, so the mount is busy when its destructor runs.
    fd = open((mount / "a").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
  }
  EXPECT_FALSE(isMountPoint(mountPoint));
  char byte;
  // Nothing was read before the unmount. The read must fail with ENOTCONN, not wait for a server
  // that has gone.
  EXPECT_EQ(read(fd, &byte, 1), -1);
  EXPECT_EQ(errno, ENOTCONN);
  close(fd);
}

TEST_F(FuseMountTest, MountingAMissingFolderThrowsAndLeavesNothingMounted) {
  EXPECT_THROW(FuseMount(backing_ / "missing"), std::runtime_error);
  // The source carries this process's id, so mounts of other test processes running at the same
  // time do not count.
  const std::string ours = "tarnwick-fuse:" + std::to_string(getpid());
  for (const MountEntry& entry : readMountTable()) EXPECT_NE(entry.source, ours) << entry.mountPoint;
}

}  // namespace
}  // namespace TestSupport
