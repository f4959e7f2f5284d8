// A run of many small files publishes the next copies while it waits for a folder to reach the
// medium, so that one flush covers many names; where copies are proven by content, only copies
// whose temporary, read ahead, already gave its source's checksum. A run must not tell: the same records and the
// same snapshots in the same order as a run that flushes each folder at once, and when it ends in
// the middle (a cancel, a changed source, a refused rename) the same error and the same files
// on the disks, none without a record and no temporary. A folder flush that fails ends the run
// at a copy in that folder with nothing after it left behind.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include "EngineTexts.h"
#include "PipelineTestSupport.h"
#include "system/SystemError.h"

namespace {

using namespace PipelineTest;
namespace texts = StorrowCore::engine::texts;

constexpr int kAheadFiles = 40;  // each to both disks

// The real file system, used from several threads (or not, on demand), that holds each folder
// flush run off the job's thread until `heldUntil` names were published, or until released: the
// job's thread, waiting for its first copy's folder, can only get there by publishing the copies
// to that disk ahead. It counts folder flushes, the names published before the first one
// returned and the names removed, and fails a chosen folder's flushes or a chosen rename on
// command.
class AheadGateFileSystem : public engine::FileSystem {
 public:
  AheadGateFileSystem(bool shared, std::size_t heldUntil)
      : shared_(shared), heldUntil_(heldUntil), jobThread_(std::this_thread::get_id()) {}

  bool sharedAcrossThreads() const override { return shared_; }

  int renameNoReplace(const std::string& from, const std::string& to) override {
    {
      std::lock_guard lock(mutex_);
      if (to == refusedTarget) {
        released_ = true;
        changed_.notify_all();
        errno = EIO;
        return -1;
      }
    }
    const int result = FileSystem::renameNoReplace(from, to);
    std::lock_guard lock(mutex_);
    if (result == 0) renamedAt_[to] = ++renames_;
    changed_.notify_all();
    return result;
  }

  int lstat(const std::string& path, struct stat* status) override {
    if (std::this_thread::get_id() == jobThread_ && !releasedByStatusOf.empty() && path == releasedByStatusOf)
      release();
    return FileSystem::lstat(path, status);
  }

  int unlink(const std::string& path) override {
    const int result = FileSystem::unlink(path);
    std::lock_guard lock(mutex_);
    if (result == 0 && !path.ends_with(".partial")) removedNames.push_back(path);
    return result;
  }

  int fsync(int fd) override {
    struct stat status {};
    if (FileSystem::fstat(fd, &status) != 0 || !S_ISDIR(status.st_mode)) return FileSystem::fsync(fd);
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[4096];
    const ssize_t length = ::readlink(link, target, sizeof target);
    const std::string folder = length > 0 ? std::string(target, static_cast<std::size_t>(length)) : "?";
    std::unique_lock lock(mutex_);
    ++folderFlushes[folder];
    if (folder == failingFolder) {
      released_ = true;
      changed_.notify_all();
      errno = EIO;
      return -1;
    }
    // The timeout only keeps a broken engine from hanging the test; the checks then fail.
    if (std::this_thread::get_id() != jobThread_)
      changed_.wait_for(lock, std::chrono::seconds(20), [&] { return released_ || renames_ >= heldUntil_; });
    // The names renamed into the folder so far are what this flush makes durable.
    const std::size_t covered = renames_;
    lock.unlock();
    const int result = FileSystem::fsync(fd);
    lock.lock();
    if (result == 0 && !renamesBeforeFirstFlush) renamesBeforeFirstFlush = renames_;
    if (result == 0) durableUpTo_[folder] = std::max(durableUpTo_[folder], covered);
    return result;
  }

  // Whether a flush of its folder that returned began after the name took its file.
  bool durable(const std::string& name) {
    std::lock_guard lock(mutex_);
    const auto renamed = renamedAt_.find(name);
    const auto flushed = durableUpTo_.find(fs::path(name).parent_path().string());
    return renamed != renamedAt_.end() && flushed != durableUpTo_.end() && renamed->second <= flushed->second;
  }

  // Lets every flush through from now on; called where a run is made to stop.
  void release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }
  // Fails every later flush of the folder with EIO (and lets every other flush through).
  void failFolder(const std::string& folder) {
    std::lock_guard lock(mutex_);
    failingFolder = folder;
  }

  // Lets every flush through once the job's thread reads this path's status; set on that thread.
  std::string releasedByStatusOf;
  // Read once the run is over.
  std::string refusedTarget;  // its no-replace rename fails with EIO; set before the run
  std::map<std::string, int> folderFlushes;
  std::vector<std::string> removedNames;
  std::optional<std::size_t> renamesBeforeFirstFlush;

 private:
  const bool shared_;
  const std::size_t heldUntil_;
  const std::thread::id jobThread_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::string failingFolder;
  std::size_t renames_ = 0;
  std::map<std::string, std::size_t> renamedAt_;    // name -> the count of renames once it took its file
  std::map<std::string, std::size_t> durableUpTo_;  // folder -> the renames its last good flush covered
  bool released_ = false;
};

struct AheadOutcome {
  std::optional<StorrowError> error;
  RunLog log;
  std::set<std::string> files;  // every file on the disks afterwards
  std::map<std::string, int> folderFlushes;
  std::vector<std::string> removedNames;
  std::size_t renamesBeforeFirstFlush = 0;
};

class PipelinePublishAhead : public PipelineFixture {
 protected:
  void SetUp() override {
    // Two folders on each disk (视频 and JPG), many names in each.
    for (int i = 0; i < kAheadFiles; ++i) {
      const std::string name = i % 2 == 0 ? "DCIM/IMG_%04d.JPG" : "DCIM/C%04d.MOV";
      char file[32];
      std::snprintf(file, sizeof file, name.c_str(), i);
      TestSupport::writePatternFile(card / file, 1000 + static_cast<std::size_t>(i) * 37, static_cast<unsigned>(i));
    }
  }

  using Prepare = std::function<void(RunLog&, CopyControl&, AheadGateFileSystem&)>;

  AheadOutcome runQuick(bool shared, const Prepare& prepare = {}) {
    return runIn(VerificationMode::quick, shared, prepare);
  }

  // One job in `mode` to both emptied disks. `shared`: folders flushed (and files read ahead) by
  // the threads, so copies are published ahead; else each flush is done at once, one copy after
  // the other. `prepare` may set hooks that act on the control and the file system.
  AheadOutcome runIn(VerificationMode mode, bool shared, const Prepare& prepare = {}) {
    for (const fs::path& disk : {disk1, disk2}) {
      fs::remove_all(disk);
      fs::create_directories(disk);
    }
    // Every copy to the first disk; those to the second are published ahead only once its first
    // copy took its name at its own turn.
    AheadGateFileSystem fileSystem(shared, kAheadFiles);
    CopyControl control;
    AheadOutcome outcome;
    if (prepare) prepare(outcome.log, control, fileSystem);
    {
      engine::ScopedFileSystem installed(fileSystem);
      try {
        CopyConfiguration job = configuration();
        job.verify = mode;
        runJob(job, outcome.log, control);
      } catch (const StorrowError& error) {
        outcome.error = error;
      }
    }
    for (const fs::path& disk : {disk1, disk2})
      for (const auto& entry : fs::recursive_directory_iterator(disk))
        if (entry.is_regular_file()) outcome.files.insert(entry.path().string());
    outcome.folderFlushes = fileSystem.folderFlushes;
    outcome.removedNames = fileSystem.removedNames;
    outcome.renamesBeforeFirstFlush = fileSystem.renamesBeforeFirstFlush.value_or(0);
    return outcome;
  }

  // Two whole runs, one flushing each folder at once and one publishing ahead: the same snapshots,
  // records and files, and the flushes of a folder shared by many names.
  void expectSameDeliveryWithSharedFlushes(const AheadOutcome& serial, const AheadOutcome& ahead) const {
    EXPECT_EQ(ahead.log.steps(), serial.log.steps());
    ASSERT_EQ(ahead.log.records.size(), serial.log.records.size());
    ASSERT_EQ(serial.log.records.size(), 2u * kAheadFiles);
    for (std::size_t i = 0; i < serial.log.records.size(); ++i) {
      const CopyRecord& record = ahead.log.records[i];
      const CopyRecord& expected = serial.log.records[i];
      SCOPED_TRACE(expected.destination);
      EXPECT_EQ(record.source, expected.source);
      EXPECT_EQ(record.destination, expected.destination);
      EXPECT_EQ(record.bytes, expected.bytes);
      EXPECT_EQ(record.action, expected.action);
      EXPECT_EQ(record.verification, expected.verification);
      EXPECT_EQ(record.checksum, expected.checksum);
      EXPECT_EQ(record.sha256, expected.sha256);
      EXPECT_EQ(record.checksumAlgorithm, expected.checksumAlgorithm);
      EXPECT_EQ(record.publishingMethod, PublishingMethod::atomicExclusiveRename);
      EXPECT_TRUE(sameBytes(record.source, record.destination));
    }
    EXPECT_EQ(ahead.files, serial.files);
    EXPECT_TRUE(ahead.removedNames.empty());
    EXPECT_TRUE(partialsBelow(dir.path()).empty());
    // One flush per copy when each is flushed at once; shared by many names otherwise.
    const std::string photos = (disk1 / "JPG").string();
    EXPECT_EQ(serial.folderFlushes.at(photos), kAheadFiles / 2);
    EXPECT_LT(ahead.folderFlushes.at(photos), kAheadFiles / 4);
  }

  // Ends a run once `stopAfter` was recorded, letting the flushes go: a cancel, or a source
  // file touched.
  static Prepare cancelOnceRecorded(const std::string& stopAfter) {
    return [stopAfter](RunLog& log, CopyControl& control, AheadGateFileSystem& fileSystem) {
      log.onRecordHook = [&, stopAfter](const CopyRecord& record) {
        if (record.destination != stopAfter) return;
        control.cancel();
        fileSystem.release();
      };
    };
  }
  static Prepare touchOnceRecorded(const std::string& stopAfter, const fs::path& source) {
    return [stopAfter, source](RunLog& log, CopyControl&, AheadGateFileSystem& fileSystem) {
      log.onRecordHook = [&fileSystem, stopAfter, source](const CopyRecord& record) {
        if (record.destination != stopAfter) return;
        touch(source);
        fileSystem.release();
      };
    };
  }

  static std::vector<std::string> destinationsOf(const RunLog& log) {
    std::vector<std::string> result;
    for (const CopyRecord& record : log.records) result.push_back(record.destination);
    return result;
  }
  static std::set<std::string> recordedFiles(const RunLog& log) {
    const std::vector<std::string> destinations = destinationsOf(log);
    return {destinations.begin(), destinations.end()};
  }
};

TEST_F(PipelinePublishAhead, DeliversWhatARunFlushingEachFolderAtOnceDelivers) {
  const AheadOutcome serial = runQuick(false);
  ASSERT_FALSE(serial.error) << serial.error->errorDescription();
  const AheadOutcome ahead = runQuick(true);
  ASSERT_FALSE(ahead.error) << ahead.error->errorDescription();

  EXPECT_EQ(serial.renamesBeforeFirstFlush, 1u);
  EXPECT_GE(ahead.renamesBeforeFirstFlush, kAheadFiles / 2u) << "copies were not published while a flush was held";
  expectSameDeliveryWithSharedFlushes(serial, ahead);
}

// Each case stops the run at the same copy with or without publishing ahead, after several
// copies were published ahead (where they are): what the run delivered, what it threw and what
// the disks hold must not tell the two apart.
TEST_F(PipelinePublishAhead, ARunEndingInTheMiddleLeavesWhatASerialRunLeaves) {
  // The twelfth file is recorded on both disks when the run is stopped; the sixteenth is the
  // one that changes or whose rename is refused.
  const std::string stopAfter = (disk2 / "JPG/IMG_0022.JPG").string();
  const fs::path changing = card / "DCIM/IMG_0030.JPG";
  struct Case {
    const char* name;
    std::function<void(RunLog&, CopyControl&, AheadGateFileSystem&)> prepare;
    StorrowError expected;
    bool withdraws;  // copies published ahead are removed again
  };
  const std::vector<Case> cases{
      {"cancel", cancelOnceRecorded(stopAfter), StorrowError::cancelled(), true},
      {"changed source", touchOnceRecorded(stopAfter, changing), StorrowError::changed(changing.string()), true},
      {"refused rename",
       [&](RunLog&, CopyControl&, AheadGateFileSystem& fileSystem) {
         fileSystem.refusedTarget = (disk2 / "JPG/IMG_0030.JPG").string();
       },
       StorrowError::io(std::string(texts::exclusiveRenameFailedPrefix) + std::to_string(EIO) +
                        std::string(texts::exclusiveRenameFailedInfix) +
                        engine::systemErrorMessage((disk2 / "JPG/IMG_0030.JPG").string(), EIO)),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const AheadOutcome serial = runQuick(false, c.prepare);
    const AheadOutcome ahead = runQuick(true, c.prepare);
    ASSERT_TRUE(serial.error);
    ASSERT_TRUE(ahead.error);
    EXPECT_EQ(*serial.error, c.expected) << serial.error->errorDescription();
    EXPECT_EQ(*ahead.error, c.expected) << ahead.error->errorDescription();
    EXPECT_GE(ahead.renamesBeforeFirstFlush, kAheadFiles / 2u);
    if (c.withdraws) {
      EXPECT_FALSE(ahead.removedNames.empty()) << "nothing published ahead was left to withdraw";
    }
    EXPECT_EQ(destinationsOf(ahead.log), destinationsOf(serial.log));
    EXPECT_EQ(ahead.log.steps(), serial.log.steps());
    // Every copy on the disks has its record, in both runs alike.
    EXPECT_EQ(serial.files, recordedFiles(serial.log));
    EXPECT_EQ(ahead.files, recordedFiles(ahead.log));
    EXPECT_TRUE(partialsBelow(dir.path()).empty());
  }
}

// Every flush of the first disk's photo folder fails. The run ends at the first copy in that
// folder, as a serial run does: the copies before it are recorded, that copy stays without a
// record (its name's flush failed after it was proven), and the copies after it that were
// published ahead are gone again.
TEST_F(PipelinePublishAhead, AFailingFolderFlushEndsTheRunAtTheFirstCopyInThatFolder) {
  const std::string photos = (disk1 / "JPG").string();
  const auto failPhotos = [&](RunLog&, CopyControl&, AheadGateFileSystem& fileSystem) {
    fileSystem.failFolder(photos);
  };
  const AheadOutcome serial = runQuick(false, failPhotos);
  const AheadOutcome ahead = runQuick(true, failPhotos);
  const StorrowError expected = StorrowError::io(photos + "：" + engine::systemErrorText(EIO));
  const std::string failed = photos + "/IMG_0000.JPG";
  for (const AheadOutcome* outcome : {&serial, &ahead}) {
    SCOPED_TRACE(outcome == &ahead ? "published ahead" : "flushed at once");
    ASSERT_TRUE(outcome->error);
    EXPECT_EQ(*outcome->error, expected) << outcome->error->errorDescription();
    EXPECT_EQ(outcome->log.records.size(), static_cast<std::size_t>(kAheadFiles));  // every clip on both disks
    std::set<std::string> left = recordedFiles(outcome->log);
    left.insert(failed);
    EXPECT_EQ(outcome->files, left);
    EXPECT_TRUE(partialsBelow(dir.path()).empty());
  }
  EXPECT_EQ(ahead.log.steps(), serial.log.steps());
  EXPECT_GE(ahead.renamesBeforeFirstFlush, kAheadFiles / 2u);
  EXPECT_FALSE(ahead.removedNames.empty()) << "nothing published ahead was left to withdraw";
}

// Where copies are proven by content, the copies published ahead wait for their readings, not
// for their turn: while the first flush is held, every copy to that disk takes its name, and
// the run still delivers what a serial run delivers, checksums included.
TEST_F(PipelinePublishAhead, ProvingModesShareFlushesAndDeliverWhatASerialRunDelivers) {
  for (const VerificationMode mode : {VerificationMode::sha256, VerificationMode::xxh64}) {
    SCOPED_TRACE(std::string(rawValue(mode)));
    const AheadOutcome serial = runIn(mode, false);
    ASSERT_FALSE(serial.error) << serial.error->errorDescription();
    const AheadOutcome ahead = runIn(mode, true);
    ASSERT_FALSE(ahead.error) << ahead.error->errorDescription();

    EXPECT_EQ(ahead.renamesBeforeFirstFlush, static_cast<std::size_t>(kAheadFiles));
    expectSameDeliveryWithSharedFlushes(serial, ahead);
  }
}

// A copy is recorded only once a flush of its folder that began after its rename returned, in
// every mode, whether its name was taken at its turn or ahead of it.
TEST_F(PipelinePublishAhead, NoCopyIsRecordedBeforeItsNameIsOnTheMedium) {
  for (const VerificationMode mode : {VerificationMode::quick, VerificationMode::sha256}) {
    for (const bool shared : {false, true}) {
      SCOPED_TRACE(std::string(rawValue(mode)) + (shared ? ", published ahead" : ", flushed at once"));
      std::vector<std::string> early;
      const AheadOutcome outcome = runIn(mode, shared, [&](RunLog& log, CopyControl&, AheadGateFileSystem& fileSystem) {
        log.onRecordHook = [&](const CopyRecord& record) {
          if (!fileSystem.durable(record.destination)) early.push_back(record.destination);
        };
      });
      ASSERT_FALSE(outcome.error) << outcome.error->errorDescription();
      EXPECT_EQ(outcome.log.records.size(), 2u * kAheadFiles);
      EXPECT_TRUE(early.empty()) << early.size() << " recorded early, the first " << early.front();
    }
  }
}

// A SHA-256 run that ends in the middle, with or without publishing ahead: the same error, the
// same records and snapshots, and on the disks only copies with their records (and, after a
// failed flush, the copy it failed). A temporary that no longer holds its source's bytes never
// takes its name ahead: its turn publishes it, finds it different and removes it.
TEST_F(PipelinePublishAhead, AProvingRunEndingInTheMiddleLeavesWhatASerialRunLeaves) {
  const std::string stopAfter = (disk2 / "JPG/IMG_0022.JPG").string();
  const fs::path changing = card / "DCIM/IMG_0030.JPG";
  const std::string photos = (disk1 / "JPG").string();
  const std::string corrupted = photos + "/IMG_0030.JPG";
  struct Case {
    const char* name;
    Prepare prepare;
    StorrowError expected;
    std::optional<std::string> leftUnrecorded;
    bool withdraws;  // copies published ahead are removed again
    // Copies to the first disk published before its first flush returned, ahead of the turns.
    std::size_t publishedFirst;
  };
  const std::vector<Case> cases{
      {"cancel", cancelOnceRecorded(stopAfter), StorrowError::cancelled(), std::nullopt, true, kAheadFiles},
      {"changed source", touchOnceRecorded(stopAfter, changing), StorrowError::changed(changing.string()), std::nullopt,
       true, kAheadFiles},
      {"failing flush", [&](RunLog&, CopyControl&, AheadGateFileSystem& fileSystem) { fileSystem.failFolder(photos); },
       StorrowError::io(photos + "：" + engine::systemErrorText(EIO)), photos + "/IMG_0000.JPG", true, kAheadFiles},
      {"temporary differs from its source",
       [&](RunLog& log, CopyControl&, AheadGateFileSystem& fileSystem) {
         // Once the last file is written, before anything of phase 2 reads a temporary. The
         // first flush is let go when the job's thread, publishing ahead, looks at this one.
         log.onProgress = [&, done = false](const CopyProgress& progress) mutable {
           if (done || progress.phase != texts::phaseWrittenAwaitingVerify ||
               progress.currentFile != "DCIM/IMG_0038.JPG")
             return;
           done = true;
           for (const fs::path& temporary : partialsBelow(disk1 / "JPG")) {
             if (!sameBytes(temporary, changing)) continue;
             flipByte(temporary, 100);
             fileSystem.releasedByStatusOf = temporary.string();
           }
         };
       },
       StorrowError::targetChanged(corrupted, std::string(texts::reasonHashMismatch)), std::nullopt, false,
       // The twenty clips and the fifteen photos before the one that differs.
       35},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const AheadOutcome serial = runIn(VerificationMode::sha256, false, c.prepare);
    const AheadOutcome ahead = runIn(VerificationMode::sha256, true, c.prepare);
    for (const AheadOutcome* outcome : {&serial, &ahead}) {
      SCOPED_TRACE(outcome == &ahead ? "published ahead" : "flushed at once");
      ASSERT_TRUE(outcome->error);
      EXPECT_EQ(*outcome->error, c.expected) << outcome->error->errorDescription();
      std::set<std::string> left = recordedFiles(outcome->log);
      if (c.leftUnrecorded) left.insert(*c.leftUnrecorded);
      EXPECT_EQ(outcome->files, left);
      EXPECT_FALSE(outcome->files.contains(corrupted));
      EXPECT_TRUE(partialsBelow(dir.path()).empty());
    }
    EXPECT_EQ(destinationsOf(ahead.log), destinationsOf(serial.log));
    EXPECT_EQ(ahead.log.steps(), serial.log.steps());
    EXPECT_EQ(ahead.renamesBeforeFirstFlush, c.publishedFirst);
    if (c.withdraws) {
      EXPECT_FALSE(ahead.removedNames.empty()) << "nothing published ahead was left to withdraw";
    }
  }
}

}  // namespace
