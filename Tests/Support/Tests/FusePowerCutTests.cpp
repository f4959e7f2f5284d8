/*
 * Checks which changes to a FUSE-mounted folder survive a simulated power cut. The tests change
 * files through ordinary system calls on the mount, call restorePower(), then compare what the
 * mount shows with what had been passed to fsync. A file's data and its name are durable
 * separately: syncing the file keeps the data, syncing the folder that holds it keeps the name.
 * The helpers therefore keep writing and syncing apart, so that a test can choose which of the two
 * happened before the cut.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <string>

#include "FuseMount.h"
#include "FusePowerMount.h"
#include "TempDir.h"

namespace TestSupport {
namespace {

// Skipping in SetUp keeps the test bodies from running, so a machine without FUSE reports skips
// instead of failures.
class FusePowerCutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!FuseMount::available()) GTEST_SKIP() << "FUSE not available: " << FuseMount::unavailableReason();
  }
};

// Synchronises a file or a folder through the mount; fails the test when it cannot.
void syncPath(const std::filesystem::path& path) {
  // A read-only descriptor is enough for fsync and is the only kind a folder can be opened with,
  // so one helper serves both. A failed ASSERT leaves just this function; a caller that must stop
  // too wraps the call in ASSERT_NO_FATAL_FAILURE.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0) << path << ": " << std::strerror(errno);
  EXPECT_EQ(fsync(fd), 0) << path << ": " << std::strerror(errno);
  close(fd);
}

// Writes a file through the mount without synchronising it.
void putFile(const std::filesystem::path& path, const std::string& content) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0) << path << ": " << std::strerror(errno);
  // The content goes out in a single write call and a short write fails the test. The test that
  // cuts after three operations relies on this: one putFile counts as a create and one write.
  EXPECT_EQ(write(fd, content.data(), content.size()), static_cast<ssize_t>(content.size()));
  close(fd);
}

// What is below a folder: relative path -> contents, "/" for a folder.
std::map<std::string, std::string> treeBelow(const std::filesystem::path& root) {
  // The map is sorted by path, so the order in which the folder is listed does not affect
  // comparisons. An empty file gives "", which stays distinct from the "/" of a folder.
  std::map<std::string, std::string> tree;
  for (const auto& item : std::filesystem::recursive_directory_iterator(root))
    tree[item.path().lexically_relative(root).string()] = item.is_directory() ? "/" : readFile(item.path());
  return tree;
}

struct PowerCase {
  const char* name;
  // Runs with the power on, starting from a mount holding the synchronised file "old" = "old" and
  // the synchronised folder "keep" holding "keep/f" = "f".
  std::function<void(const std::filesystem::path& mount)> before;
  std::map<std::string, std::string> after;
};

TEST_F(FusePowerCutTest, OnlyWhatWasSynchronisedSurvivesACut) {
  const std::map<std::string, std::string> start = {{"old", "old"}, {"keep", "/"}, {"keep/f", "f"}};
  // Builds an expected tree from the starting one: the content "-" removes a path, anything else
  // adds or replaces it. For example {"keep/f", "-"} leaves only "old" and "keep".
  const auto with = [&](std::map<std::string, std::string> changes) {
    auto tree = start;
    for (auto& [path, content] : changes) {
      if (content == "-")
        tree.erase(path);
      else
        tree[path] = content;
    }
    return tree;
  };
  // job/DCIM/a, each synchronised, and each folder in the one above it, but the root not.
  const auto newTree = [](const std::filesystem::path& m) {
    std::filesystem::create_directories(m / "job/DCIM");
    putFile(m / "job/DCIM/a", "a");
    for (const char* path : {"job/DCIM/a", "job/DCIM", "job"}) syncPath(m / path);
  };
  const PowerCase cases[] = {
      {"nothing synchronised: new files, folders, removals and renames all go",
       [](const auto& m) {
         putFile(m / "new", "new");
         std::filesystem::create_directory(m / "dir");
         putFile(m / "dir/a", "a");
         std::filesystem::remove(m / "keep/f");
         std::filesystem::rename(m / "old", m / "renamed");
       },
       start},
      {"a synchronised file whose folder was not: gone",
       [](const auto& m) {
         putFile(m / "new", "new");
         syncPath(m / "new");
       },
       start},
      {"a folder synchronised, its new file not: the name survives, the data does not",
       [](const auto& m) {
         // Syncing the root stores the name "new" but not its byte, so the file comes back empty.
         putFile(m / "new", "new");
         syncPath(m);
       },
       with({{"new", ""}})},
      {"file and folder synchronised: survives whole",
       [](const auto& m) {
         putFile(m / "new", "new");
         syncPath(m / "new");
         syncPath(m);
       },
       with({{"new", "new"}})},
      {"data written after the file's synchronisation goes",
       [](const auto& m) {
         putFile(m / "old", "rewritten");
         syncPath(m / "old");
         // Opening truncates the file before writing, and neither step is synced, so the expected
         // content is "rewritten", not "again" or an empty file.
         putFile(m / "old", "again");
       },
       with({{"old", "rewritten"}})},
      {"a rename becomes durable with its folder, the data moves with the file",
       [](const auto& m) {
         std::filesystem::rename(m / "old", m / "keep/moved");
         syncPath(m / "keep");
       },
       // the folder "keep" names the file now; the root, not synchronised, still names it too
       with({{"keep/moved", "old"}})},
      {"a removal becomes durable with its folder",
       [](const auto& m) {
         std::filesystem::remove(m / "keep/f");
         syncPath(m / "keep");
       },
       with({{"keep/f", "-"}})},
      {"a new folder synchronised with its file but not in its parent: all gone", newTree, start},
      {"every new folder durable in its parent: all there",
       [&](const auto& m) {
         newTree(m);
         syncPath(m);
       },
       with({{"job", "/"}, {"job/DCIM", "/"}, {"job/DCIM/a", "a"}})},
  };
  for (const PowerCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh mount for each case keeps one case's leftovers out of the next.
    FusePowerMount mount;
    writeFile(mount / "old", "old");
    writeFile(mount / "keep/f", "f");
    for (const char* path : {"old", "keep/f", "keep", "."}) ASSERT_NO_FATAL_FAILURE(syncPath(mount / path));
    ASSERT_NO_FATAL_FAILURE(c.before(mount.path()));
    // No cut was scheduled here: restorePower() by itself drops what was not synced.
    mount.restorePower();
    EXPECT_EQ(treeBelow(mount.path()), c.after);
  }
}

TEST_F(FusePowerCutTest, ATimeSetAfterTheLastSynchronisationDoesNotSurvive) {
  FusePowerMount mount;
  putFile(mount / "a", "a");
  // The first entry is the access time, the second the modification time. Only the latter differs
  // in the second call and is checked, down to the nanoseconds (5 against 7).
  const timespec synced[2] = {{1000000000, 0}, {1600000000, 5}};
  ASSERT_EQ(utimensat(AT_FDCWD, (mount / "a").c_str(), synced, 0), 0);
  syncPath(mount / "a");
  // Without syncing the root the name "a" would be lost, and the stat below would fail.
  syncPath(mount.path());
  const timespec later[2] = {{1000000000, 0}, {1700000000, 7}};
  ASSERT_EQ(utimensat(AT_FDCWD, (mount / "a").c_str(), later, 0), 0);
  mount.restorePower();
  struct stat st;
  ASSERT_EQ(stat((mount / "a").c_str(), &st), 0);
  EXPECT_EQ(st.st_mtim.tv_sec, 1600000000);
  EXPECT_EQ(st.st_mtim.tv_nsec, 5);
}

TEST_F(FusePowerCutTest, AfterTheCountedOperationsEveryCallFailsUntilThePowerIsBack) {
  FusePowerMount mount;
  // create, write, fsync: three counted operations.
  mount.power().cutAfter(3);
  putFile(mount / "a", "a");
  EXPECT_FALSE(mount.power().isCut());
  // The third operation still succeeds, as syncPath expects fsync to return 0; the power is off
  // only after it.
  syncPath(mount / "a");
  EXPECT_TRUE(mount.power().isCut());
  EXPECT_EQ(mount.power().countedOperations(), 3u);
  const auto operations = mount.power().operations();
  ASSERT_EQ(operations.size(), 3u);
  EXPECT_STREQ(kindName(operations[0].kind), "create");
  EXPECT_EQ(operations[0].path, "a");
  EXPECT_STREQ(kindName(operations[2].kind), "fsync");

  struct stat st;
  errno = 0;
  EXPECT_NE(stat((mount / "a").c_str(), &st), 0);
  EXPECT_EQ(errno, EIO);
  EXPECT_LT(open((mount / "b").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644), 0);
  EXPECT_EQ(errno, EIO);
  // The refused stat and open are not added to the count.
  EXPECT_EQ(mount.power().countedOperations(), 3u);

  // The folder was never synchronised: "a" is gone. The power is on again and nothing counted.
  mount.restorePower();
  EXPECT_FALSE(mount.power().isCut());
  EXPECT_EQ(mount.power().countedOperations(), 0u);
  EXPECT_TRUE(treeBelow(mount.path()).empty());
  putFile(mount / "b", "b");
  EXPECT_EQ(readFile(mount / "b"), "b");
}

}  // namespace
}  // namespace TestSupport
