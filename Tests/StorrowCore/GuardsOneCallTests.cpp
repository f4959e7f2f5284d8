// The link guard and the folder maker first try to settle a whole path in one call that refuses
// links (openat2); whatever that call answers, they must end exactly as the walk over every
// component does, and fall back to that walk where the system has no such call.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>

#include "StorrowCore/StorrowError.h"
#include "TempDir.h"
#include "pipeline/Directories.h"
#include "system/FileSystem.h"
#include "system/Guards.h"

using StorrowCore::StorrowError;
using namespace StorrowCore::engine;
namespace fs = std::filesystem;

namespace {

// The real file system with the system's one-call open, or one that answers a chosen errno
// (ENOSYS: a kernel without openat2), counting both kinds of call.
class OneCallFileSystem : public FileSystem {
 public:
  int answer = 0;  // 0: the real call
  int oneCalls = 0;
  int lstatCalls = 0;

  int openWithoutLinks(const std::string& path, bool directory) override {
    ++oneCalls;
    if (answer != 0) {
      errno = answer;
      return -1;
    }
    return systemOpenWithoutLinks(path, directory);
  }
  int lstat(const std::string& path, struct stat* status) override {
    ++lstatCalls;
    return FileSystem::lstat(path, status);
  }
};

// The outcome of a guard as text: "ok" or the error's kind and payload.
template <typename Guard>
std::string outcomeOf(Guard guard) {
  try {
    guard();
    return "ok";
  } catch (const StorrowError& error) {
    return std::to_string(static_cast<int>(error.kind())) + " " + error.payload();
  }
}

class GuardsOneCall : public testing::Test {
 protected:
  GuardsOneCall() : installed_(fileSystem) {
    fs::create_directories(temp / "real/job");
    TestSupport::writeFile(temp / "real/job/file.txt", "x");
    fs::create_directory_symlink(temp / "real", temp / "link");
    fs::create_symlink(temp / "nowhere", temp / "dangling");
    fs::create_symlink(temp / "real/job/file.txt", temp / "real/job/file-link");
  }

  // Skips where the running kernel has no openat2.
  void requireOneCall() {
    int fd = FileSystem::current().openWithoutLinks("/", true);
    if (fd < 0 && errno == ENOSYS) GTEST_SKIP() << "the kernel has no openat2";
    if (fd >= 0) FileSystem::current().close(fd);
    fileSystem.oneCalls = 0;
  }

  std::string path(std::string_view relative) const { return (temp / relative).string(); }

  TestSupport::TempDir temp;
  OneCallFileSystem fileSystem;

 private:
  ScopedFileSystem installed_;
};

TEST_F(GuardsOneCall, EndsAsTheWalkForEveryKindOfPath) {
  requireOneCall();
  if (IsSkipped()) return;
  const std::string paths[] = {
      path("real/job/file.txt"),        // everything there
      path("real/job/new/deeper"),      // missing trailing components
      path("link/job/file.txt"),        // a link on the way
      path("real/job/file-link"),       // the last component a link
      path("dangling/new"),             // a dangling link on the way
      path("real/job/file.txt/below"),  // a file on the way
      "/",
  };
  for (const std::string& text : paths) {
    fileSystem.answer = ENOSYS;
    const std::string walked = outcomeOf([&] { rejectLinks(text); });
    fileSystem.answer = 0;
    EXPECT_EQ(outcomeOf([&] { rejectLinks(text); }), walked) << text;
  }
  EXPECT_EQ(outcomeOf([&] { rejectLinks(path("link/job/file.txt")); }),
            std::to_string(static_cast<int>(StorrowError::Kind::unsafePath)) + " " + path("link"));
}

// What the link check finds on the way stands in for the target's own status and for the folder
// maker's walk: it must be what the walk over every component finds.
TEST_F(GuardsOneCall, FindsWhatTheWalkFinds) {
  requireOneCall();
  if (IsSkipped()) return;
  TestSupport::writeFile(temp / "real/plain", "x");
  struct FindCase {
    std::string_view relative;
    bool path;
    bool parentFolder;
  };
  const FindCase cases[] = {
      {"real/job/file.txt", true, true},      // everything there
      {"real/job/new.txt", false, true},      // a new target in an existing folder
      {"real/job/new/deeper", false, false},  // a missing folder on the way
      {"real/job", true, true},               // a folder
      {"nowhere/new", false, false},          // nothing below the temporary folder
  };
  for (const FindCase& c : cases) {
    SCOPED_TRACE(std::string(c.relative));
    for (int answer : {ENOSYS, 0}) {
      fileSystem.answer = answer;
      const PathFound found = rejectLinksAndFind(path(c.relative));
      EXPECT_EQ(found.path, c.path) << answer;
      EXPECT_EQ(found.parentFolder, c.parentFolder) << answer;
    }
  }
  // A file where a folder would be: refused alike, whichever way the path is read.
  for (int answer : {ENOSYS, 0}) {
    fileSystem.answer = answer;
    EXPECT_EQ(
        outcomeOf([&] { rejectLinksAndFind(path("real/plain/new")); }),
        std::to_string(static_cast<int>(StorrowError::Kind::io)) + " " + path("real/plain/new") + "：Not a directory");
  }
}

TEST_F(GuardsOneCall, AnExistingPathCostsOneCallAndNoLstat) {
  requireOneCall();
  if (IsSkipped()) return;
  rejectLinks(path("real/job/file.txt"));
  EXPECT_EQ(fileSystem.oneCalls, 1);
  EXPECT_EQ(fileSystem.lstatCalls, 0);
  // A new target below an existing folder: the target's lstat, then the folder in one call.
  rejectLinks(path("real/job/new.txt"));
  EXPECT_EQ(fileSystem.lstatCalls, 1);
}

TEST_F(GuardsOneCall, WithoutTheCallTheWalkExaminesEveryComponent) {
  fileSystem.answer = ENOSYS;
  rejectLinks(path("real/job/file.txt"));
  int components = 0;
  for (const auto& part : fs::path(path("real/job/file.txt")).relative_path()) components += part.empty() ? 0 : 1;
  EXPECT_EQ(fileSystem.lstatCalls, components);
  EXPECT_EQ(fileSystem.oneCalls, 1) << "an answer of ENOSYS is not asked again within the walk";
  EXPECT_EQ(outcomeOf([&] { rejectLinks(path("link/job/file.txt")); }),
            std::to_string(static_cast<int>(StorrowError::Kind::unsafePath)) + " " + path("link"));
}

TEST_F(GuardsOneCall, FolderMakerEndsAsTheWalk) {
  requireOneCall();
  if (IsSkipped()) return;
  for (int answer : {0, ENOSYS}) {
    SCOPED_TRACE(answer);
    fileSystem.answer = answer;
    // An existing folder: nothing to make; with the call, not one lstat.
    fileSystem.lstatCalls = 0;
    EXPECT_EQ(outcomeOf([&] { createDirectories(path("real/job")); }), "ok");
    if (answer == 0) {
      EXPECT_EQ(fileSystem.lstatCalls, 0);
    }
    // Missing folders are made.
    const std::string fresh = path(answer == 0 ? "real/a/b" : "real/c/d");
    EXPECT_EQ(outcomeOf([&] { createDirectories(fresh); }), "ok");
    EXPECT_TRUE(fs::is_directory(fresh));
    // A link on the way is no folder, whatever it points to.
    EXPECT_EQ(outcomeOf([&] { createDirectories(path("link/job")); }),
              std::to_string(static_cast<int>(StorrowError::Kind::io)) + " " + path("link") + "：Not a directory");
  }
}

}  // namespace
