/*
 * Runs the path and free-space guards against real files in a temporary folder, through a file
 * system that counts calls and can be told to fail. A guard refuses by throwing, so the tests wrap
 * it in errorOf and pass the result to expectError, which compares kind and payload. Chosen
 * failures and free-space answers must be set on the fixture's file system before the guard runs.
 * The text-only overlap cases do without the fixture, because their paths do not exist.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "StorrowCore/StorrowError.h"
#include "TempDir.h"
#include "system/FileSystem.h"
#include "system/Guards.h"

using StorrowCore::StorrowError;
using namespace StorrowCore::engine;
namespace fs = std::filesystem;

namespace {

// The real file system, with lstat and open counted, chosen lstat calls failing with a chosen
// errno, and a chosen free-space answer.
class ObservedFileSystem : public FileSystem {
 public:
  int lstatCalls = 0;
  int openCalls = 0;
  // Looked up by the exact path text, so a second spelling of the same folder needs an entry of
  // its own.
  std::map<std::string, int> lstatErrors;  // path -> errno
  // While unset, the real file system answers. A nonzero freeSpaceErrno wins over either answer.
  std::optional<std::uint64_t> freeBytes;
  int freeSpaceErrno = 0;

  int lstat(const std::string& path, struct stat* status) override {
    // Counted before the chosen failure is looked up, so a call that fails counts as well.
    ++lstatCalls;
    if (auto failure = lstatErrors.find(path); failure != lstatErrors.end()) {
      errno = failure->second;
      return -1;
    }
    return FileSystem::lstat(path, status);
  }
  int open(const std::string& path, OpenFor how) override {
    ++openCalls;
    return FileSystem::open(path, how);
  }
  int freeSpace(const std::string& path, std::uint64_t& bytes) override {
    if (freeSpaceErrno != 0) {
      errno = freeSpaceErrno;
      return -1;
    }
    if (!freeBytes) return FileSystem::freeSpace(path, bytes);
    bytes = *freeBytes;
    return 0;
  }
};

// Runs `guard` and returns the StorrowError it threw; fails the test when it threw none.
template <typename Guard>
std::optional<StorrowError> errorOf(Guard guard) {
  // Only StorrowError is caught. Another exception type leaves this helper and fails the test in
  // GoogleTest itself.
  try {
    guard();
  } catch (const StorrowError& error) {
    return error;
  }
  // Records the failure without ending the test. The empty result then also fails the ASSERT in
  // expectError.
  ADD_FAILURE() << "the guard passed";
  return std::nullopt;
}

void expectError(const std::optional<StorrowError>& error, StorrowError::Kind kind, const std::string& payload) {
  // The ASSERT leaves only this function, so the calling test goes on. Without it, the lines below
  // would read an empty optional.
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->kind(), kind) << error->errorDescription();
  EXPECT_EQ(error->payload(), payload);
}

class Guards : public testing::Test {
 protected:
  // installed_ can take fileSystem here because members are built in the order they are declared,
  // not in the order of this list.
  Guards() : installed_(fileSystem) {}

  std::string path(std::string_view relative) const { return (temp / relative).string(); }
  void makeDirectory(std::string_view relative) const { fs::create_directories(temp / relative); }

  TestSupport::TempDir temp;
  ObservedFileSystem fileSystem;

 private:
  // Must stay the last member: it is then destroyed first, while the fileSystem it was given still
  // exists.
  ScopedFileSystem installed_;
};

// "/" has no component below it, so there is nothing that could be a link.
TEST_F(Guards, RootPassesWithoutAnyLstat) {
  rejectLinks("/");
  EXPECT_EQ(fileSystem.lstatCalls, 0);
}

// A path must be absolute and free of "." and ".." components. These texts fail on that alone, so
// the counters must stay at 0 for all three guards.
TEST_F(Guards, UnsafePathTextsAreRefusedBeforeAnyLstat) {
  for (std::string text :
       {"relative/path", "", "./a", "/Volumes/CARD/./DCIM", "/Volumes/CARD/../DCIM", "/a/..", "/a/.", "/a/./"}) {
    auto error = errorOf([&] { rejectLinks(text); });
    std::string expected = text == "/a/./" ? "/a/." : text;  // reported without the trailing "/"
    expectError(error, StorrowError::Kind::unsafePath, expected);
    EXPECT_EQ(fileSystem.lstatCalls, 0) << text;
    expectError(errorOf([&] { checkedDirectory(text); }), StorrowError::Kind::unsafePath, expected);
    expectError(errorOf([&] { openRead(text); }), StorrowError::Kind::unsafePath, expected);
  }
  EXPECT_EQ(fileSystem.lstatCalls, 0);
  EXPECT_EQ(fileSystem.openCalls, 0);
}

// Only a whole component equal to "." or ".." is refused; dots at the start or end of a longer
// name are ordinary characters.
TEST_F(Guards, NamesThatOnlyLookLikeDotsPass) {
  makeDirectory("..a/.b/c..");
  EXPECT_NO_THROW(checkedDirectory(path("..a/.b/c..")));
}

TEST_F(Guards, LinkOnTheWayIsRefusedWithItsOwnPath) {
  makeDirectory("real/job");
  fs::create_directory_symlink(temp / "real", temp / "link");
  fs::create_symlink(temp / "nowhere", temp / "dangling");
  // The payload is the link found on the way, not the longer path that was asked for.
  expectError(errorOf([&] { rejectLinks(path("link/job/sub")); }), StorrowError::Kind::unsafePath, path("link"));
  expectError(errorOf([&] { checkedDirectory(path("link")); }), StorrowError::Kind::unsafePath, path("link"));
  // The dangling link exists although its target does not. A check that followed it would get "no
  // such file" and let it pass as a missing component.
  expectError(errorOf([&] { rejectLinks(path("dangling/new")); }), StorrowError::Kind::unsafePath, path("dangling"));
  // Passes only if the temporary folder's own path is free of links too, since the walk starts at
  // "/".
  EXPECT_NO_THROW(rejectLinks(path("real/job")));
}

TEST_F(Guards, EveryExistingComponentIsExamined) {
  makeDirectory("a/b");
  // Taken as a baseline, so that only the lstat calls of the guard below are compared.
  int before = fileSystem.lstatCalls;
  rejectLinks(path("a/b/c/d"));
  // One lstat per component below "/": the temporary folder's own components, a, b, c and d.
  int components = 0;
  // relative_path() drops the leading "/", and an empty part from a trailing "/" counts as 0. A
  // temporary folder at /tmp/x would give 2, so 6 calls are expected, with the missing c and d
  // among them.
  for (const auto& part : temp.path().relative_path()) components += part.empty() ? 0 : 1;
  EXPECT_EQ(fileSystem.lstatCalls - before, components + 4);
}

// A destination may still have to be created, so rejectLinks accepts missing levels, while
// checkedDirectory needs the folder to be there. Its error carries the whole path, not the first
// missing level "Backup/2024".
TEST_F(Guards, MissingTrailingComponentsPassRejectLinksButNotCheckedDirectory) {
  makeDirectory("Backup");
  const std::string destination = path("Backup/2024/new");
  EXPECT_NO_THROW(rejectLinks(destination));
  expectError(errorOf([&] { checkedDirectory(destination); }), StorrowError::Kind::io,
              destination + "：No such file or directory");
}

TEST_F(Guards, UnreadableComponentIsAnIoErrorOfThatComponent) {
  makeDirectory("Backup/locked/inner");
  // Injecting the error gives the same result for root, whom folder permissions would not stop.
  fileSystem.lstatErrors[path("Backup/locked")] = EACCES;
  expectError(errorOf([&] { rejectLinks(path("Backup/locked/inner")); }), StorrowError::Kind::io,
              path("Backup/locked") + "：Permission denied");
  expectError(errorOf([&] { statInfo(path("Backup/locked")); }), StorrowError::Kind::io,
              path("Backup/locked") + "：Permission denied");
  // A missing component is the one failure rejectLinks lets through.
  fileSystem.lstatErrors[path("Backup/locked")] = ENOENT;
  EXPECT_NO_THROW(rejectLinks(path("Backup/locked/inner")));
}

TEST_F(Guards, CheckedDirectoryWantsADirectory) {
  makeDirectory("Card");
  TestSupport::writeFile(temp / "Card/file.txt", "x");
  // The checked path comes back as it was given. A plain file in its place is refused as an unsafe
  // path, not as an io error.
  EXPECT_EQ(checkedDirectory(path("Card")), fs::path(path("Card")));
  expectError(errorOf([&] { checkedDirectory(path("Card/file.txt")); }), StorrowError::Kind::unsafePath,
              path("Card/file.txt"));
}

TEST_F(Guards, StatInfoReadsTheLinkItself) {
  fs::create_symlink(temp / "nowhere", temp / "dangling");
  // The target is missing, so following the link would fail; a link mode proves that the link
  // itself was read.
  EXPECT_TRUE(S_ISLNK(statInfo(path("dangling")).st_mode));
  expectError(errorOf([&] { statInfo(path("missing")); }), StorrowError::Kind::io,
              path("missing") + "：No such file or directory");
}

TEST_F(Guards, IdentityNamesADirectoryByDeviceAndInode) {
  makeDirectory("Card");
  TestSupport::writeFile(temp / "file.txt", "x");
  fs::create_directory_symlink(temp / "Card", temp / "link");
  struct stat status {};
  // Calls the system directly, which gives an expected value independent of the guards. Device
  // 2049 and inode 12 would make "2049:12".
  ASSERT_EQ(::stat(path("Card").c_str(), &status), 0);
  EXPECT_EQ(identity(path("Card")), std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino));
  EXPECT_EQ(identity(path("Card") + "/"), identity(path("Card")));
  // Something that exists but is not a directory counts as changed, even a link that leads to a
  // directory. Only the missing path below is an io error.
  expectError(errorOf([&] { identity(path("file.txt")); }), StorrowError::Kind::changed, path("file.txt"));
  expectError(errorOf([&] { identity(path("link")); }), StorrowError::Kind::changed, path("link"));
  expectError(errorOf([&] { identity(path("gone")); }), StorrowError::Kind::io,
              path("gone") + "：No such file or directory");
}

TEST_F(Guards, OpenReadOpensPlainFilesOnly) {
  TestSupport::writeFile(temp / "Card/A001.MOV", "frames");
  fs::create_symlink(temp / "Card/A001.MOV", temp / "Card/link.MOV");
  fs::create_directory_symlink(temp / "Card", temp / "CardLink");

  FileDescriptor file = openRead(path("Card/A001.MOV"));
  ASSERT_TRUE(file.valid());
  char buffer[16];
  // Asks for 16 bytes of a 6-byte file, so the result must be the short count at the end of the
  // file.
  EXPECT_EQ(readFully(fileSystem, file.get(), buffer, sizeof buffer), 6);
  EXPECT_EQ(std::string(buffer, 6), "frames");

  // Shows that a link, whether it is the file or a folder above it, is refused before open is
  // called.
  int opensBefore = fileSystem.openCalls;
  expectError(errorOf([&] { openRead(path("Card/link.MOV")); }), StorrowError::Kind::unsafePath, path("Card/link.MOV"));
  expectError(errorOf([&] { openRead(path("CardLink/A001.MOV")); }), StorrowError::Kind::unsafePath, path("CardLink"));
  EXPECT_EQ(fileSystem.openCalls, opensBefore);
  expectError(errorOf([&] { openRead(path("Card/missing.MOV")); }), StorrowError::Kind::io,
              path("Card/missing.MOV") + "：No such file or directory");
}

// Two paths overlap when they are equal or one is an ancestor of the other by whole components.
// "A" and "AB" share only leading letters, and a trailing "/" makes no difference.
TEST(GuardsOverlap, ByText) {
  struct Case {
    const char* a;
    const char* b;
    bool overlaps;
  };
  // None of these exist, so only the texts can decide.
  const Case cases[] = {
      {"/nonexistent-volumes/A", "/nonexistent-volumes/A", true},
      {"/nonexistent-volumes/A", "/nonexistent-volumes/A/B", true},
      {"/nonexistent-volumes/A/", "/nonexistent-volumes/A", true},
      {"/nonexistent-volumes/A", "/nonexistent-volumes/AB", false},
      {"/nonexistent-volumes/A/B", "/nonexistent-volumes/A/C", false},
      {"/nonexistent-volumes/A", "/nonexistent-volumes", true},
      {"/", "/nonexistent-volumes/A", true},
      {"/", "/", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(overlap(c.a, c.b), c.overlaps) << c.a << " / " << c.b;
    // The same pair in reverse, since the answer must not depend on which path comes first.
    EXPECT_EQ(overlap(c.b, c.a), c.overlaps) << c.b << " / " << c.a;
  }
}

TEST_F(Guards, OverlapByIdentity) {
  makeDirectory("A");
  makeDirectory("AB");
  makeDirectory("B/C");
  // A second path to the same folders without any link: the doubled "/" differs as text only.
  const std::string otherPathToA = "/" + path("A");
  struct Case {
    std::string a, b;
    bool overlaps;
  };
  // Where the texts differ, the folders' identities decide. For a path with missing levels, the
  // nearest existing ancestor is compared, and "B" is found above "B/C" even when it is spelled
  // differently.
  const Case cases[] = {
      {path("A"), path("AB"), false},
      {path("A"), path("B/C"), false},
      {path("A"), otherPathToA, true},
      {path("A"), otherPathToA + "/new/deeper", true},  // missing levels, existing ancestor is A
      {"/" + path("B"), path("B/C"), true},
      {path("B/C"), "/" + path("B/C/D"), true},
      {"/", path("A"), true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(overlap(c.a, c.b), c.overlaps) << c.a << " / " << c.b;
    EXPECT_EQ(overlap(c.b, c.a), c.overlaps) << c.b << " / " << c.a;
  }
}

TEST_F(Guards, OverlapIgnoresUnreadableFolders) {
  makeDirectory("A");
  // Both spellings get the error, because one left readable would still be looked up under its own
  // text.
  fileSystem.lstatErrors[path("A")] = EACCES;
  fileSystem.lstatErrors["/" + path("A")] = EACCES;
  // With no identity to compare, differing texts count as no overlap, and the unreadable folder
  // does not raise an error.
  EXPECT_FALSE(overlap(path("A"), "/" + path("A")));
  EXPECT_TRUE(overlap(path("A"), path("A/B")));  // the text still decides
}

TEST_F(Guards, CheckSpaceKeepsAMargin) {
  struct Case {
    std::int64_t required;
    std::uint64_t free;
    bool passes;
  };
  // The margin in these rows is a hundredth of the required bytes, rounded down, and at most
  // 67'108'864. So 1000 needs 1010, 199 needs 200 and 99 needs just 99. The cap is reached exactly
  // at 6'710'886'400. UINT64_MAX would turn into -1 in a signed comparison and fail.
  const Case cases[] = {
      {0, 0, true},
      {1000, 1009, false},
      {1000, 1010, true},
      {199, 199, false},
      {199, 200, true},
      {99, 98, false},
      {99, 99, true},
      {6'710'886'400, 6'710'886'400 + 67'108'863, false},
      {6'710'886'400, 6'710'886'400 + 67'108'864, true},
      {1'000'000'000'000, 1'000'000'000'000 + 67'108'863, false},
      {1'000'000'000'000, 1'000'000'000'000 + 67'108'864, true},
      {1'000'000, UINT64_MAX, true},
  };
  makeDirectory("Backup");
  for (const auto& c : cases) {
    // Replaces the disk's real answer for this row, so the result does not depend on the machine.
    fileSystem.freeBytes = c.free;
    if (c.passes) {
      EXPECT_NO_THROW(checkSpace(path("Backup"), c.required)) << c.required << " in " << c.free;
    } else {
      expectError(errorOf([&] { checkSpace(path("Backup"), c.required); }), StorrowError::Kind::insufficientSpace,
                  path("Backup"));
    }
  }
}

TEST_F(Guards, CheckSpaceReadsTheRealFileSystem) {
  // freeBytes is unset here, so the real answer is used; with 0 bytes required the margin is 0 as
  // well.
  EXPECT_NO_THROW(checkSpace(temp.path(), 0));
  fileSystem.freeSpaceErrno = EIO;
  expectError(errorOf([&] { checkSpace(temp.path(), 0); }), StorrowError::Kind::io,
              temp.path().string() + "：Input/output error");
}

}  // namespace
