// Phase 1 flushes its temporaries on a synchronisation stage of its own while the next file is
// copied. A run must not tell: the same records and snapshots when it succeeds, and when a
// flush fails the same error as a serial run, thrown before anything later is published,
// recorded or made, whatever the job's thread met after handing that temporary in.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <set>

#include "EngineTexts.h"
#include "PipelineTestSupport.h"

namespace {

using namespace PipelineTest;
namespace texts = StorrowCore::engine::texts;

// The real file system, usable from several threads (or not, on demand), failing the fsync of
// every file of one chosen size with EIO.
class FlushFailingFileSystem : public engine::FileSystem {
 public:
  explicit FlushFailingFileSystem(bool concurrent) : concurrent_(concurrent) {}

  bool sharedAcrossThreads() const override { return concurrent_; }
  int fsync(int fd) override {
    struct stat status {};
    if (failingSize >= 0 && FileSystem::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
        status.st_size == failingSize) {
      char link[64];
      std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
      char target[4096];
      const ssize_t length = ::readlink(link, target, sizeof target);
      std::lock_guard lock(mutex);
      if (length > 0) failedPaths.insert(std::string(target, static_cast<std::size_t>(length)));
      errno = EIO;
      return -1;
    }
    std::lock_guard lock(mutex);
    ++flushes;
    return FileSystem::fsync(fd);
  }

  std::int64_t failingSize = -1;
  std::mutex mutex;
  std::set<std::string> failedPaths;
  int flushes = 0;

 private:
  const bool concurrent_;
};

struct Outcome {
  std::optional<StorrowError> error;
  RunLog log;
  std::set<std::string> failedPaths;
};

class PipelineSynchronisation : public PipelineFixture {
 protected:
  void SetUp() override {
    TestSupport::writePatternFile(card / "DCIM/A001.MOV", kFailing, 1);
    TestSupport::writePatternFile(card / "DCIM/A002.MOV", 2 * MiB, 2);
    TestSupport::writePatternFile(card / "DCIM/A003.MOV", 3 * MiB + 5, 3);
    for (int i = 0; i < 12; ++i)
      TestSupport::writePatternFile(card / ("DCIM/IMG_" + std::to_string(i) + ".JPG"), 4096 + i, 10 + i);
  }

  // One job to both disks, the stage threaded or not; `prepare` may act on the log's hooks.
  Outcome run(bool concurrent, std::int64_t failingSize, const std::function<void(RunLog&)>& prepare = {}) {
    FlushFailingFileSystem fileSystem(concurrent);
    fileSystem.failingSize = failingSize;
    Outcome outcome;
    if (prepare) prepare(outcome.log);
    {
      engine::ScopedFileSystem installed(fileSystem);
      try {
        runJob(configuration(), outcome.log);
      } catch (const StorrowError& error) {
        outcome.error = error;
      }
    }
    outcome.failedPaths = fileSystem.failedPaths;
    return outcome;
  }

  void reset() {
    fs::remove_all(disk1);
    fs::remove_all(disk2);
    fs::create_directories(disk1);
    fs::create_directories(disk2);
  }

  static constexpr std::int64_t kFailing = MiB + 1;
  const fs::path firstOnD1 = disk1 / "视频/A001.MOV";
};

TEST_F(PipelineSynchronisation, SuccessfulRunDeliversWhatASerialRunDelivers) {
  const Outcome serial = run(false, -1);
  ASSERT_FALSE(serial.error) << serial.error->errorDescription();
  reset();
  const Outcome staged = run(true, -1);
  ASSERT_FALSE(staged.error) << staged.error->errorDescription();

  EXPECT_EQ(staged.log.steps(), serial.log.steps());
  ASSERT_EQ(staged.log.records.size(), serial.log.records.size());
  for (std::size_t i = 0; i < serial.log.records.size(); ++i) {
    EXPECT_EQ(staged.log.records[i].destination, serial.log.records[i].destination);
    EXPECT_EQ(staged.log.records[i].checksum, serial.log.records[i].checksum);
    EXPECT_EQ(staged.log.records[i].publishingMethod, serial.log.records[i].publishingMethod);
  }
  EXPECT_TRUE(sameBytes(firstOnD1, card / "DCIM/A001.MOV"));
  EXPECT_TRUE(partialsBelow(dir.path()).empty());
}

// The first file's flushes fail on both disks. What comes after it in the job differs by case:
// each would end a serial run differently had the flush not failed first. The folders exist
// already, so that the staged run goes on to the later files while the flushes are in flight.
class FailedFlush : public PipelineSynchronisation, public testing::WithParamInterface<bool> {};

TEST_P(FailedFlush, IsTheErrorOfTheEarliestTemporaryWhateverCameLater) {
  const bool concurrent = GetParam();
  const std::vector<std::pair<std::string, std::function<void(RunLog&)>>> cases{
      {"nothing", {}},
      // An identical copy already at a later file's target: its "skipped" record must not go out.
      {"later skip",
       [&](RunLog&) {
         fs::create_directories(disk1 / "视频");
         fs::copy_file(card / "DCIM/A003.MOV", disk1 / "视频/A003.MOV");
       }},
      // A later file changes while it is copied: its error must not win.
      {"later change",
       [&](RunLog& log) {
         log.onProgress = [&, flipped = false](const CopyProgress& progress) mutable {
           if (!flipped && progress.phase == texts::phaseCopying && progress.currentFile == "DCIM/A003.MOV") {
             flipByte(card / "DCIM/A003.MOV", 3);
             flipped = true;
           }
         };
       }},
      // The job is cancelled during a later copy.
      {"later cancel", {}},
  };
  for (const auto& [name, prepare] : cases) {
    SCOPED_TRACE(name);
    reset();
    for (const fs::path& disk : {disk1, disk2}) {
      fs::create_directories(disk / "视频");
      fs::create_directories(disk / "JPG");
    }
    TestSupport::writePatternFile(card / "DCIM/A003.MOV", 3 * MiB + 5, 3);
    Outcome outcome;
    if (name == "later cancel") {
      CopyControl control;
      FlushFailingFileSystem fileSystem(concurrent);
      fileSystem.failingSize = kFailing;
      outcome.log.onProgress = [&](const CopyProgress& progress) {
        if (progress.currentFile == "DCIM/A003.MOV") control.cancel();
      };
      engine::ScopedFileSystem installed(fileSystem);
      try {
        runJob(configuration(), outcome.log, control);
      } catch (const StorrowError& error) {
        outcome.error = error;
      }
      outcome.failedPaths = fileSystem.failedPaths;
    } else {
      outcome = run(concurrent, kFailing, prepare);
    }

    ASSERT_TRUE(outcome.error);
    ASSERT_FALSE(outcome.failedPaths.empty());
    // The first temporary handed in: the first file's, on the first disk.
    const std::string& payload = outcome.error->payload();
    EXPECT_EQ(outcome.error->kind(), StorrowError::Kind::io) << outcome.error->errorDescription();
    const std::string suffix = "：Input/output error";
    ASSERT_TRUE(payload.ends_with(suffix)) << payload;
    const std::string temporary = payload.substr(0, payload.size() - suffix.size());
    EXPECT_TRUE(temporary.starts_with((disk1 / "视频/.Fennoway-").string())) << payload;
    EXPECT_TRUE(outcome.failedPaths.count(temporary)) << payload;
    // Nothing published, recorded or left behind.
    EXPECT_TRUE(outcome.log.records.empty());
    EXPECT_FALSE(fs::exists(firstOnD1));
    EXPECT_FALSE(fs::exists(disk2 / "视频/A001.MOV"));
    EXPECT_TRUE(partialsBelow(dir.path()).empty());
  }
}

INSTANTIATE_TEST_SUITE_P(SerialAndStaged, FailedFlush, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& caseInfo) {
                           return caseInfo.param ? "Staged" : "Serial";
                         });

// No folder is made for a later file once an earlier flush failed: the first file goes to a
// folder of its own, the next one to another.
TEST_F(PipelineSynchronisation, NoFolderIsMadeAfterAFailedFlush) {
  fs::remove_all(card);
  TestSupport::writePatternFile(card / "DCIM/A001.MOV", kFailing, 1);
  TestSupport::writePatternFile(card / "DCIM/B001.JPG", 4096, 2);
  const Outcome outcome = run(true, kFailing);
  ASSERT_TRUE(outcome.error);
  EXPECT_TRUE(fs::exists(disk1 / "视频"));
  EXPECT_FALSE(fs::exists(disk2 / "视频"));
  EXPECT_FALSE(fs::exists(disk1 / "JPG"));
  EXPECT_FALSE(fs::exists(disk2 / "JPG"));
}

}  // namespace
