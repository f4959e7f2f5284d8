// Phase 2 reads the checksums of the next proofs ahead on threads of its own and flushes folders
// beside the job's thread. A run must not tell: when proofs fail, the error is the one a serial
// run throws, in the same place, with the same records before it and the same files left; and
// no name is left without a folder flush that began after it was published, all of them over
// before the run returns.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "EngineTexts.h"

#include "PipelineTestSupport.h"

namespace {

using namespace PipelineTest;

// The path a descriptor is open on.
std::string pathOfDescriptor(int fd) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char target[4096];
  const ssize_t length = ::readlink(link, target, sizeof target);
  return length > 0 ? std::string(target, static_cast<std::size_t>(length)) : std::string();
}

// The real file system, usable from several threads (or not, on demand). Reads of files on the
// disks of one chosen size come back with their first byte inverted (a medium returning wrong
// bytes); reads of one chosen source file fail with EIO once its cached pages were dropped (the
// proof's read from the medium, not the copy's). It logs every published name and folder flush.
class ProofFileSystem : public engine::FileSystem {
 public:
  ProofFileSystem(bool concurrent, std::vector<fs::path> disks) : concurrent_(concurrent), disks_(std::move(disks)) {}

  bool sharedAcrossThreads() const override { return concurrent_; }

  long read(int fd, void* buffer, std::size_t length) override {
    {
      std::lock_guard lock(mutex);
      if (unreadable.count(fd)) {
        errno = EIO;
        return -1;
      }
    }
    const long got = FileSystem::read(fd, buffer, length);
    struct stat status {};
    if (got > 0 && wrongSize >= 0 && FileSystem::fstat(fd, &status) == 0 && status.st_size == wrongSize && onDisk(fd))
      static_cast<unsigned char*>(buffer)[0] ^= 0xFF;
    return got;
  }
  int dropCachedPages(int fd) override {
    if (!unreadableSource.empty() && pathOfDescriptor(fd) == unreadableSource) {
      std::lock_guard lock(mutex);
      unreadable.insert(fd);
    }
    return FileSystem::dropCachedPages(fd);
  }
  int close(int fd) override {
    {
      std::lock_guard lock(mutex);
      unreadable.erase(fd);
    }
    return FileSystem::close(fd);
  }
  int renameNoReplace(const std::string& from, const std::string& to) override {
    const int result = FileSystem::renameNoReplace(from, to);
    std::lock_guard lock(mutex);
    if (result == 0) events.push_back({"publish", fs::path(to).parent_path().string()});
    return result;
  }
  int fsync(int fd) override {
    struct stat status {};
    const bool folder = FileSystem::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode);
    const std::string path = pathOfDescriptor(fd);
    if (folder) {
      std::lock_guard lock(mutex);
      events.push_back({"flush", path});
      ++flushesRunning;
    }
    const int result = FileSystem::fsync(fd);
    if (folder) {
      std::lock_guard lock(mutex);
      --flushesRunning;
    }
    return result;
  }

  std::int64_t wrongSize = -1;
  std::string unreadableSource;
  std::mutex mutex;
  std::set<int> unreadable;
  std::vector<std::pair<std::string, std::string>> events;  // what, folder
  int flushesRunning = 0;

 private:
  bool onDisk(int fd) const {
    const std::string path = pathOfDescriptor(fd);
    for (const fs::path& disk : disks_)
      if (path.starts_with(disk.string() + "/")) return true;
    return false;
  }

  const bool concurrent_;
  const std::vector<fs::path> disks_;
};

// Takes the request to read past the page cache and then refuses every such read with EINVAL,
// as some file systems do. It notes which threads read the card through the cache.
class DirectRefusingFileSystem : public ProofFileSystem {
 public:
  explicit DirectRefusingFileSystem(std::vector<fs::path> disks, fs::path card)
      : ProofFileSystem(true, std::move(disks)), card_(std::move(card)) {}

  int readPastCache(int fd) override {
    std::lock_guard lock(mutex);
    direct_.insert(fd);
    return 0;
  }
  int readThroughCache(int fd) override {
    std::lock_guard lock(mutex);
    direct_.erase(fd);
    return 0;
  }
  long read(int fd, void* buffer, std::size_t length) override {
    {
      std::lock_guard lock(mutex);
      if (direct_.count(fd)) {
        ++refused;
        errno = EINVAL;
        return -1;
      }
    }
    const long got = ProofFileSystem::read(fd, buffer, length);
    if (got > 0 && pathOfDescriptor(fd).starts_with(card_.string() + "/")) {
      std::lock_guard lock(mutex);
      cardReaders.insert(std::this_thread::get_id());
    }
    return got;
  }
  int close(int fd) override {
    {
      std::lock_guard lock(mutex);
      direct_.erase(fd);
    }
    return ProofFileSystem::close(fd);
  }

  int refused = 0;
  std::set<std::thread::id> cardReaders;

 private:
  const fs::path card_;
  std::set<int> direct_;
};

struct ReadAheadOutcome {
  std::optional<StorrowError> error;
  RunLog log;
  std::set<std::string> filesLeft;  // below the job folder, relative
  std::vector<std::pair<std::string, std::string>> events;
  int flushesRunningAtReturn = 0;
};

class PipelineReadAhead : public PipelineFixture {
 protected:
  void SetUp() override {
    TestSupport::writePatternFile(card / "DCIM/A001.MOV", kFirst, 1);
    TestSupport::writePatternFile(card / "DCIM/A002.MOV", kSecond, 2);
    TestSupport::writePatternFile(card / "DCIM/A003.MOV", 5 * MiB + 3, 3);
    for (int i = 0; i < 12; ++i)
      TestSupport::writePatternFile(card / ("DCIM/IMG_" + std::to_string(i) + ".JPG"), 4096 + i, 10 + i);
  }

  // One job to both disks, phase 2 threaded or not.
  ReadAheadOutcome run(bool concurrent, const std::function<void(ProofFileSystem&)>& fault = {}) {
    ProofFileSystem fileSystem(concurrent, {disk1, disk2});
    if (fault) fault(fileSystem);
    return runOn(fileSystem);
  }

  ReadAheadOutcome runOn(ProofFileSystem& fileSystem) {
    fs::remove_all(disk1);
    fs::remove_all(disk2);
    fs::create_directories(disk1);
    fs::create_directories(disk2);
    ReadAheadOutcome outcome;
    {
      engine::ScopedFileSystem installed(fileSystem);
      try {
        runJob(configuration(), outcome.log);
      } catch (const StorrowError& error) {
        outcome.error = error;
      }
    }
    std::lock_guard lock(fileSystem.mutex);
    outcome.events = fileSystem.events;
    outcome.flushesRunningAtReturn = fileSystem.flushesRunning;
    for (const fs::path& disk : {disk1, disk2})
      for (const auto& entry : fs::recursive_directory_iterator(disk))
        if (entry.is_regular_file()) outcome.filesLeft.insert(fs::relative(entry.path(), dir.path()).string());
    return outcome;
  }

  // The same job with a pause at every file phase 2 proves, each resumed from another thread
  // as soon as it was made: the reading ahead is held back and picked up again many times.
  ReadAheadOutcome runPausing(bool concurrent) {
    fs::remove_all(disk1);
    fs::remove_all(disk2);
    fs::create_directories(disk1);
    fs::create_directories(disk2);
    ProofFileSystem fileSystem(concurrent, {disk1, disk2});
    CopyControl control;
    std::mutex mutex;
    std::condition_variable changed;
    int pauses = 0;
    bool over = false;
    std::thread resumer([&] {
      int resumed = 0;
      std::unique_lock lock(mutex);
      for (;;) {
        changed.wait(lock, [&] { return over || pauses > resumed; });
        if (pauses > resumed) {
          control.resume();
          resumed = pauses;
        } else {
          return;
        }
      }
    });
    ReadAheadOutcome outcome;
    outcome.log.onProgress = [&](const CopyProgress& progress) {
      if (progress.phase != StorrowCore::engine::texts::phaseVerifyReadingSource) return;
      control.pause();
      std::lock_guard lock(mutex);
      ++pauses;
      changed.notify_all();
    };
    {
      engine::ScopedFileSystem installed(fileSystem);
      try {
        runJob(configuration(), outcome.log, control);
      } catch (const StorrowError& error) {
        outcome.error = error;
      }
    }
    {
      std::lock_guard lock(mutex);
      over = true;
      changed.notify_all();
    }
    resumer.join();
    return outcome;
  }

  static constexpr std::int64_t kFirst = MiB + 1;
  static constexpr std::int64_t kSecond = 2 * MiB + 7;
};

// Proofs that fail on both disks at once, or on the source: the threaded run ends exactly as the
// serial one, at the earliest copy a serial run proves.
TEST_F(PipelineReadAhead, FailedProofsEndTheRunAsASerialRunEndsIt) {
  struct Case {
    std::string name;
    std::function<void(ProofFileSystem&)> fault;
    StorrowError::Kind kind;
    std::string pathInError;  // relative to the test folder
    std::size_t recordsBefore;
  };
  const std::vector<Case> cases{
      {"both copies of the first file read wrong", [](ProofFileSystem& f) { f.wrongSize = kFirst; },
       StorrowError::Kind::targetChanged, "D1/视频/A001.MOV", 0},
      {"both copies of the second file read wrong", [](ProofFileSystem& f) { f.wrongSize = kSecond; },
       StorrowError::Kind::targetChanged, "D1/视频/A002.MOV", 2},
      {"the second file's source unreadable",
       [this](ProofFileSystem& f) { f.unreadableSource = (card / "DCIM/A002.MOV").string(); }, StorrowError::Kind::io,
       "CARD/DCIM/A002.MOV", 2},
      {"the second file's source unreadable and both its copies read wrong",
       [this](ProofFileSystem& f) {
         f.unreadableSource = (card / "DCIM/A002.MOV").string();
         f.wrongSize = kSecond;
       },
       StorrowError::Kind::io, "CARD/DCIM/A002.MOV", 2},
      // The threads meet the later failure first; the serial run never gets that far.
      {"both copies of the second file read wrong, the third file's source unreadable",
       [this](ProofFileSystem& f) {
         f.unreadableSource = (card / "DCIM/A003.MOV").string();
         f.wrongSize = kSecond;
       },
       StorrowError::Kind::targetChanged, "D1/视频/A002.MOV", 2},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const ReadAheadOutcome serial = run(false, test.fault);
    const ReadAheadOutcome threaded = run(true, test.fault);
    ASSERT_TRUE(serial.error);
    ASSERT_TRUE(threaded.error);
    EXPECT_EQ(serial.error->kind(), test.kind) << serial.error->errorDescription();
    EXPECT_NE(serial.error->errorDescription().find((dir / test.pathInError).string()), std::string::npos)
        << serial.error->errorDescription();
    EXPECT_EQ(threaded.error->kind(), serial.error->kind());
    EXPECT_EQ(threaded.error->errorDescription(), serial.error->errorDescription());
    EXPECT_EQ(threaded.log.steps(), serial.log.steps());
    ASSERT_EQ(serial.log.records.size(), test.recordsBefore);
    ASSERT_EQ(threaded.log.records.size(), serial.log.records.size());
    for (std::size_t i = 0; i < serial.log.records.size(); ++i)
      EXPECT_EQ(threaded.log.records[i].destination, serial.log.records[i].destination);
    EXPECT_EQ(threaded.filesLeft, serial.filesLeft);
    EXPECT_TRUE(partialsBelow(dir.path()).empty());
  }
}

// Every published name is followed by a flush of its folder that began after it, and every flush
// is over when the run returns; the flushes of one folder may be shared by several names.
TEST_F(PipelineReadAhead, EveryPublishedNameIsFlushedBeforeTheRunReturns) {
  for (const bool concurrent : {false, true}) {
    SCOPED_TRACE(concurrent ? "threaded" : "serial");
    const ReadAheadOutcome outcome = run(concurrent);
    ASSERT_FALSE(outcome.error) << outcome.error->errorDescription();
    EXPECT_EQ(outcome.log.records.size(), 30u);
    EXPECT_EQ(outcome.flushesRunningAtReturn, 0);
    std::map<std::string, std::size_t> lastPublished, lastFlushBegun;
    for (std::size_t i = 0; i < outcome.events.size(); ++i)
      (outcome.events[i].first == "publish" ? lastPublished : lastFlushBegun)[outcome.events[i].second] = i;
    EXPECT_EQ(lastPublished.size(), 4u);  // 视频 and JPG on each disk
    for (const auto& [folder, published] : lastPublished) {
      SCOPED_TRACE(folder);
      ASSERT_TRUE(lastFlushBegun.count(folder));
      EXPECT_GT(lastFlushBegun.at(folder), published);
    }
  }
}

// Both runs succeeded, and the threaded one took the serial one's steps and delivered its
// records in their order, with the same destinations and checksums.
void expectSameSuccessfulRun(const ReadAheadOutcome& serial, const ReadAheadOutcome& threaded) {
  ASSERT_FALSE(serial.error) << serial.error->errorDescription();
  ASSERT_FALSE(threaded.error) << threaded.error->errorDescription();
  EXPECT_EQ(threaded.log.steps(), serial.log.steps());
  ASSERT_EQ(threaded.log.records.size(), serial.log.records.size());
  for (std::size_t i = 0; i < serial.log.records.size(); ++i) {
    EXPECT_EQ(threaded.log.records[i].destination, serial.log.records[i].destination);
    EXPECT_EQ(threaded.log.records[i].checksum, serial.log.records[i].checksum);
  }
}

TEST_F(PipelineReadAhead, PausesInPhaseTwoChangeNothingThatARunDelivers) {
  const ReadAheadOutcome serial = runPausing(false);
  const ReadAheadOutcome threaded = runPausing(true);
  expectSameSuccessfulRun(serial, threaded);
}

// A file system that takes the flag to read past the cache and then refuses those reads: the
// threads read on through the cache, from the same offset, and the run is the serial one.
TEST_F(PipelineReadAhead, ReadsRefusedPastTheCacheGoOnThroughIt) {
  const ReadAheadOutcome serial = run(false);
  DirectRefusingFileSystem fileSystem({disk1, disk2}, card);
  const ReadAheadOutcome threaded = runOn(fileSystem);
  expectSameSuccessfulRun(serial, threaded);
  std::lock_guard lock(fileSystem.mutex);
  EXPECT_GT(fileSystem.refused, 0);
  // The card's proofs were read by the threads ahead, not all left to the job's thread.
  std::set<std::thread::id> others = fileSystem.cardReaders;
  others.erase(std::this_thread::get_id());
  EXPECT_FALSE(others.empty());
}

}  // namespace
