// Phase 1 flushes its temporaries on a synchronisation stage of its own while the next file is
// copied. A run must not tell: the same records and snapshots when it succeeds, and when a
// flush fails the same error as a serial run, thrown before anything later is published,
// recorded or made, whatever the job's thread met after handing that temporary in. Temporaries
// waiting together are written out by one syncfs of their file system first; each one's own
// fsync still runs and still reports, and a failed syncfs is the failure of the earliest
// temporary it was made for.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>

#include "EngineTexts.h"
#include "PipelineTestSupport.h"
#include "pipeline/SynchronisationStage.h"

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

// The path an open descriptor is on.
std::string syncedPathOf(int fd) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char target[4096];
  const ssize_t length = ::readlink(link, target, sizeof target);
  return length > 0 ? std::string(target, static_cast<std::size_t>(length)) : "?";
}

// The real file system, used from several threads, whose file fsyncs wait until `gate`
// temporaries were created: the stage's threads are then all busy while the job's thread
// hands in the rest, which wait together for one syncfs. It notes the temporaries in the order
// they were created, each file fsync and syncfs, and fails the syncfs or the fsync of chosen
// temporaries (by their place in that order) with EIO. Its fsyncs commit a journal unless told
// otherwise, and it may call itself FUSE.
class GatedSyncFileSystem : public engine::FileSystem {
 public:
  explicit GatedSyncFileSystem(std::size_t gate) : gate_(gate) {}

  bool sharedAcrossThreads() const override { return true; }
  int open(const std::string& path, engine::OpenFor how) override {
    const int fd = FileSystem::open(path, how);
    if (fd >= 0 && how == engine::OpenFor::createExclusive && path.ends_with(".partial")) {
      std::lock_guard lock(mutex_);
      temporaries.push_back(path);
      changed_.notify_all();
    }
    return fd;
  }
  int fsync(int fd) override {
    struct stat status {};
    if (FileSystem::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return FileSystem::fsync(fd);
    const std::string path = syncedPathOf(fd);
    std::unique_lock lock(mutex_);
    mostAtOnce = std::max(mostAtOnce, ++held_);
    changed_.notify_all();
    // A wait for a state; the time limit only keeps a broken engine from hanging the test.
    // Once something failed the run is ending, and the job's thread waits for the threads.
    if (!changed_.wait_for(lock, std::chrono::seconds(20), [&] {
          return temporaries.size() >= gate_ || mostAtOnce >= releasedAtOnce || gateTimedOut || !failedPaths.empty();
        }))
      gateTimedOut = true;
    --held_;
    fileFlushes.push_back(path);
    if (failingFsyncs.contains(placeOf(path))) {
      failedPaths.insert(path);
      errno = EIO;
      return -1;
    }
    lock.unlock();
    return FileSystem::fsync(fd);
  }
  int syncFileSystem(int fd) override {
    const std::string path = syncedPathOf(fd);
    std::lock_guard lock(mutex_);
    syncedThrough.push_back(path);
    if (failSyncs) {
      failedPaths.insert(path);
      changed_.notify_all();
      errno = EIO;
      return -1;
    }
    return FileSystem::syncFileSystem(fd);
  }
  bool commitsJournal(int) override { return journalled; }
  int fileSystemType(int fd, std::int64_t& type) override {
    if (!callsItselfFuse) return FileSystem::fileSystemType(fd, type);
    type = 0x65735546;  // FUSE_SUPER_MAGIC
    return 0;
  }

  // The place of a temporary in the order of creation; -1 for another path.
  int placeOf(const std::string& path) const {
    for (std::size_t i = 0; i < temporaries.size(); ++i)
      if (temporaries[i] == path) return static_cast<int>(i);
    return -1;
  }
  // The earliest temporary whose fsync or syncfs failed, in the order they were handed in.
  std::string earliestFailed() const {
    for (const std::string& temporary : temporaries)
      if (failedPaths.contains(temporary)) return temporary;
    return {};
  }

  bool failSyncs = false;
  bool journalled = true;
  bool callsItselfFuse = false;
  // The held fsyncs go on once this many were held at once, whatever the gate.
  std::size_t releasedAtOnce = SIZE_MAX;
  std::size_t mostAtOnce = 0;  // file fsyncs held at once
  bool gateTimedOut = false;
  std::set<int> failingFsyncs;
  std::vector<std::string> temporaries;
  std::vector<std::string> fileFlushes;
  std::vector<std::string> syncedThrough;
  std::set<std::string> failedPaths;

 private:
  const std::size_t gate_;
  std::size_t held_ = 0;
  std::mutex mutex_;
  std::condition_variable changed_;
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

// The fixture's 15 files to both disks, their folders made beforehand (a folder is made only
// once every earlier temporary is synchronised, which the gate would hold up).
class GroupedSynchronisation : public PipelineSynchronisation {
 protected:
  static constexpr std::size_t kTemporaries = 30;

  void makeFolders() {
    for (const fs::path& disk : {disk1, disk2}) {
      fs::create_directories(disk / "视频");
      fs::create_directories(disk / "JPG");
    }
  }
  std::optional<StorrowError> runOn(GatedSyncFileSystem& fileSystem, RunLog& log) {
    engine::ScopedFileSystem installed(fileSystem);
    try {
      runJob(configuration(), log);
    } catch (const StorrowError& error) {
      return error;
    }
    return std::nullopt;
  }
};

TEST_F(GroupedSynchronisation, EveryTemporaryIsStillFlushedOnItsOwnAndTheRunIsTheSerialOne) {
  makeFolders();
  const Outcome serial = run(false, -1);
  ASSERT_FALSE(serial.error) << serial.error->errorDescription();
  reset();
  makeFolders();
  GatedSyncFileSystem fileSystem(kTemporaries);
  RunLog log;
  const std::optional<StorrowError> error = runOn(fileSystem, log);
  ASSERT_FALSE(error) << error->errorDescription();
  EXPECT_FALSE(fileSystem.gateTimedOut);

  // The threads were all held while the rest waited: at least one syncfs covered several.
  EXPECT_FALSE(fileSystem.syncedThrough.empty());
  std::multiset<std::string> flushed(fileSystem.fileFlushes.begin(), fileSystem.fileFlushes.end());
  EXPECT_EQ(flushed, std::multiset<std::string>(fileSystem.temporaries.begin(), fileSystem.temporaries.end()));
  EXPECT_EQ(fileSystem.temporaries.size(), kTemporaries);
  EXPECT_EQ(log.steps(), serial.log.steps());
  ASSERT_EQ(log.records.size(), serial.log.records.size());
  for (std::size_t i = 0; i < serial.log.records.size(); ++i) {
    EXPECT_EQ(log.records[i].destination, serial.log.records[i].destination);
    EXPECT_EQ(log.records[i].checksum, serial.log.records[i].checksum);
  }
  EXPECT_TRUE(partialsBelow(dir.path()).empty());
}

// Whatever failed, the run ends with the error of the earliest temporary whose own fsync or
// whose file system's syncfs failed, and publishes, records and leaves nothing.
TEST_F(GroupedSynchronisation, AFailedSyncOrFlushEndsTheRunAtTheEarliestTemporaryItWasFor) {
  struct Case {
    std::string name;
    bool failSyncs;
    std::set<int> failingFsyncs;
  };
  // The 21st temporary is handed in while every thread is held, so it waits for a syncfs.
  const std::vector<Case> cases{
      {"syncfs", true, {}},
      {"own fsync after a syncfs", false, {20}},
      {"both", true, {20}},
      {"the last two fsyncs", false, {28, 29}},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    reset();
    makeFolders();
    GatedSyncFileSystem fileSystem(kTemporaries);
    fileSystem.failSyncs = each.failSyncs;
    fileSystem.failingFsyncs = each.failingFsyncs;
    RunLog log;
    const std::optional<StorrowError> error = runOn(fileSystem, log);

    ASSERT_TRUE(error);
    ASSERT_FALSE(fileSystem.syncedThrough.empty());
    const std::string earliest = fileSystem.earliestFailed();
    ASSERT_FALSE(earliest.empty());
    EXPECT_EQ(error->kind(), StorrowError::Kind::io) << error->errorDescription();
    EXPECT_EQ(error->payload(), earliest + "：Input/output error");
    if (!each.failSyncs) {
      EXPECT_EQ(earliest, fileSystem.temporaries.at(static_cast<std::size_t>(*each.failingFsyncs.begin())));
    }
    EXPECT_TRUE(log.records.empty());
    EXPECT_FALSE(fs::exists(firstOnD1));
    EXPECT_FALSE(log.sawPhase(std::string(texts::phaseFileDone)));
    EXPECT_TRUE(partialsBelow(dir.path()).empty());
  }
}

// On a volume whose inode numbers do not last, or whose fsyncs commit no journal, nothing is
// taken together: each temporary is flushed on its own, as before.
TEST_F(GroupedSynchronisation, NothingIsTakenTogetherWithoutLastingInodeNumbersOrAJournal) {
  for (const bool fuse : {true, false}) {
    SCOPED_TRACE(fuse ? "FUSE" : "no journal");
    reset();
    makeFolders();
    // Held for fewer temporaries than may be in flight there, more than there are threads.
    GatedSyncFileSystem fileSystem(12);
    fileSystem.callsItselfFuse = fuse;
    fileSystem.journalled = fuse;
    RunLog log;
    const std::optional<StorrowError> error = runOn(fileSystem, log);
    ASSERT_FALSE(error) << error->errorDescription();
    EXPECT_FALSE(fileSystem.gateTimedOut);
    EXPECT_TRUE(fileSystem.syncedThrough.empty());
    EXPECT_EQ(fileSystem.fileFlushes.size(), kTemporaries);
    EXPECT_EQ(log.records.size(), kTemporaries);
  }
}

// Without a journal, on a volume whose inode numbers last, many temporaries' fsyncs run at
// once, more than there are threads elsewhere and than may be in flight there, so that the disk
// answers their flushes together; on FUSE no more than the few of before run at once.
TEST_F(GroupedSynchronisation, ManyFsyncsRunAtOnceOnlyWithoutAJournalWhereInodeNumbersLast) {
  using Stage = engine::SynchronisationStage;
  struct Case {
    std::string name;
    bool fuse;
    std::size_t gate;        // temporaries made before the held fsyncs go on
    std::size_t releasedAt;  // or fsyncs held at once
  };
  const std::vector<Case> cases{
      {"no journal", false, SIZE_MAX, 24},
      {"FUSE", true, 12, SIZE_MAX},
  };
  static_assert(24 > Stage::aloneLimits.inFlight && 24 <= Stage::manyLimits.threads);
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    reset();
    makeFolders();
    GatedSyncFileSystem fileSystem(each.gate);
    fileSystem.journalled = false;
    fileSystem.callsItselfFuse = each.fuse;
    fileSystem.releasedAtOnce = each.releasedAt;
    RunLog log;
    const std::optional<StorrowError> error = runOn(fileSystem, log);
    ASSERT_FALSE(error) << error->errorDescription();
    EXPECT_FALSE(fileSystem.gateTimedOut);
    if (each.fuse)
      EXPECT_LE(fileSystem.mostAtOnce, Stage::aloneLimits.threads);
    else
      EXPECT_GE(fileSystem.mostAtOnce, each.releasedAt);
    EXPECT_TRUE(fileSystem.syncedThrough.empty());
    EXPECT_EQ(fileSystem.fileFlushes.size(), kTemporaries);
    EXPECT_EQ(log.records.size(), kTemporaries);
  }
}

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
