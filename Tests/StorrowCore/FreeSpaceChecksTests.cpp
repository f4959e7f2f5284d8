/*
 * Checks when FreeSpaceChecks asks the file system for free space and when it goes on an earlier
 * reading. A substitute file system supplies the numbers and records each question, so every step
 * can be judged both by its outcome and by whether it asked. The steps of a case share one
 * FreeSpaceChecks, because what an earlier step left behind decides what a later one does.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "StorrowCore/StorrowError.h"
#include "pipeline/FreeSpaceChecks.h"
#include "system/FileSystem.h"

using StorrowCore::StorrowError;
using namespace StorrowCore::engine;

namespace {

constexpr std::int64_t kMiB = 1 << 20;

// Free space as the test says, each question counted.
class SpaceFileSystem : public FileSystem {
 public:
  std::int64_t freeBytes = 0;
  int failWith = 0;
  std::vector<std::string> asked;

  // The path is recorded before the failure branch, so a question that fails counts as asked too.
  // Failure is reported as -1 with errno set, which is where the caller finds the reason.
  int freeSpace(const std::string& path, std::uint64_t& bytes) override {
    asked.push_back(path);
    if (failWith != 0) {
      errno = failWith;
      return -1;
    }
    bytes = static_cast<std::uint64_t>(freeBytes);
    return 0;
  }
};

// Turns the exception into a value: an empty result means the file was accepted.
std::optional<StorrowError> spaceErrorOf(FreeSpaceChecks& checks, const char* folder, std::int64_t required) {
  try {
    checks.check(folder, required);
  } catch (const StorrowError& error) {
    return error;
  }
  return std::nullopt;
}

// A step of a case: a file of `required` bytes for `folder` (with the disk's free space set to
// `freeBytes` first, when given) and what must follow.
struct SpaceStep {
  const char* folder;
  std::int64_t required;
  // When empty, the disk keeps the value of the step before.
  std::optional<std::int64_t> freeBytes;
  bool asksTheFileSystem;
  bool refused;
};

struct SpaceCase {
  const char* name;
  std::vector<SpaceStep> steps;
  // How long a reading lasts: long enough that no step outlives one, unless the case is about that.
  std::chrono::steady_clock::duration lasting = std::chrono::hours(1);
};

TEST(FreeSpaceChecks, AsksTheFileSystemWheneverTheEstimateIsNearTheLimit) {
  // The numbers show the margin. With 200 MiB free, a second file of 1 MiB still asks, though it
  // would easily fit. A file of 9,000 MiB fits within the 10,000 MiB read before, yet it asks, and
  // is refused because exactly 9,000 MiB are then free: a file that would fill the disk to the
  // last byte does not pass.
  const std::vector<SpaceCase> cases = {
      {"plenty of room: the first file asks, the next ones of that folder go on the estimate",
       {{"/d1/a", 1 * kMiB, 10'000 * kMiB, true, false},
        {"/d1/a", 1 * kMiB, std::nullopt, false, false},
        {"/d1/a", 1 * kMiB, std::nullopt, false, false}}},
      {"two destinations taking turns keep a reading each",
       {{"/d1/a", 1 * kMiB, 10'000 * kMiB, true, false},
        {"/d2/a", 1 * kMiB, std::nullopt, true, false},
        {"/d1/a", 1 * kMiB, std::nullopt, false, false},
        {"/d2/a", 1 * kMiB, std::nullopt, false, false}}},
      {"another folder is asked about on its own",
       {{"/d1/a", 1 * kMiB, 10'000 * kMiB, true, false}, {"/d1/b", 1 * kMiB, std::nullopt, true, false}}},
      // Without the slack this run would pass on the estimate while the disk has filled.
      {"close to the limit every file asks, and the one that no longer fits is refused",
       {{"/d1/a", 1 * kMiB, 200 * kMiB, true, false},
        {"/d1/a", 1 * kMiB, 150 * kMiB, true, false},
        {"/d1/a", 1 * kMiB, 1 * kMiB, true, true}}},
      {"a file as large as the estimate's room asks",
       {{"/d1/a", 1 * kMiB, 10'000 * kMiB, true, false}, {"/d1/a", 9'000 * kMiB, 9'000 * kMiB, true, true}}},
      {"a reading that is too old is no reading",
       {{"/d1/a", 1 * kMiB, 10'000 * kMiB, true, false}, {"/d1/a", 1 * kMiB, 10'000 * kMiB, true, false}},
       std::chrono::steady_clock::duration::zero()},
      {"a refused file leaves no reading: the next one asks again",
       {{"/d1/a", 10 * kMiB, 5 * kMiB, true, true}, {"/d1/a", 1 * kMiB, 10'000 * kMiB, true, false}}},
  };
  for (const SpaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew for each case, so no reading carries over. The file system is declared first and
    // therefore outlives the scope object that installs it.
    SpaceFileSystem fileSystem;
    ScopedFileSystem installed(fileSystem);
    FreeSpaceChecks checks(c.lasting);
    for (std::size_t n = 0; n < c.steps.size(); ++n) {
      const SpaceStep& step = c.steps[n];
      SCOPED_TRACE("step " + std::to_string(n));
      if (step.freeBytes) fileSystem.freeBytes = *step.freeBytes;
      // Leaves only this step's questions in the list, so the comparison below also catches a
      // second question or one about another folder.
      fileSystem.asked.clear();
      const std::optional<StorrowError> error = spaceErrorOf(checks, step.folder, step.required);
      EXPECT_EQ(fileSystem.asked,
                step.asksTheFileSystem ? std::vector<std::string>{step.folder} : std::vector<std::string>{});
      // The description in the else branch is evaluated only when the assertion fails, and then
      // error holds a value.
      if (step.refused)
        EXPECT_EQ(error, StorrowError::insufficientSpace(step.folder));
      else
        EXPECT_FALSE(error.has_value()) << error->errorDescription();
    }
  }
}

TEST(FreeSpaceChecks, AFailedReadingIsTheFilesErrorAndNoReading) {
  SpaceFileSystem fileSystem;
  ScopedFileSystem installed(fileSystem);
  FreeSpaceChecks checks(std::chrono::hours(1));
  fileSystem.failWith = EIO;
  const std::optional<StorrowError> error = spaceErrorOf(checks, "/d1/a", kMiB);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->kind(), StorrowError::Kind::io);
  // The disk recovers with plenty of room. Readings last an hour here, so expiry cannot explain a
  // new question: the second check asks only because the failed call left nothing to go on.
  fileSystem.failWith = 0;
  fileSystem.freeBytes = 10'000 * kMiB;
  fileSystem.asked.clear();
  EXPECT_FALSE(spaceErrorOf(checks, "/d1/a", kMiB).has_value());
  EXPECT_EQ(fileSystem.asked.size(), 1u);
}

}  // namespace
