// A card reader that stalls in the middle of a read: the kernel holds the reading thread for as
// long as the reader takes. Stop, or a failure anywhere in the run, must still end the run at
// once; the thread held in the read is left to end on its own when the read returns, and
// nothing it read then is used.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "EngineTexts.h"
#include "FuseMount.h"
#include "PipelineTestSupport.h"
#include "pipeline/ChecksumsAhead.h"

namespace {

using namespace PipelineTest;
using TestSupport::FuseFaults;
using TestSupport::FuseMount;
namespace texts = StorrowCore::engine::texts;

// Lets held reads go once a run has not returned for a long while, so that a run that waits
// for them fails its test instead of hanging it.
class HoldBreaker {
 public:
  explicit HoldBreaker(FuseMount& mount)
      : thread_([this, &mount] {
          std::unique_lock lock(mutex_);
          if (!changed_.wait_for(lock, std::chrono::seconds(10), [&] { return returned_; })) mount.setFaults({});
        }) {}
  ~HoldBreaker() {
    returned();
    thread_.join();
  }
  void returned() {
    {
      std::lock_guard lock(mutex_);
      returned_ = true;
    }
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool returned_ = false;
  std::thread thread_;
};

class PipelineStalledRead : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (!FuseMount::available()) GTEST_SKIP() << "FUSE not available: " << FuseMount::unavailableReason();
    TestSupport::writePatternFile(backing / "CARD/DCIM/A001.MOV", 4 * MiB + 100, 1);
    TestSupport::writePatternFile(backing / "CARD/DCIM/B001.MOV", 5000, 2);
    mounted = std::make_unique<FuseMount>(backing.path());
  }

  TestSupport::TempDir backing;
  TestSupport::TempDir disks;
  std::unique_ptr<FuseMount> mounted;
};

// The real file system, from any number of threads, calling the test mount what it is under
// its FUSE name: a volume whose inode numbers last (the mount passes the backing numbers
// through), where phase 2 reads checksums ahead.
class StableNumbersFileSystem : public engine::FileSystem {
 public:
  bool sharedAcrossThreads() const override { return true; }
  int fileSystemType(int, std::int64_t& type) override {
    type = 0xEF53;  // ext4
    return 0;
  }
};

// How many of this process's descriptors are open on files below `folder`.
std::size_t descriptorsBelow(const fs::path& folder) {
  std::size_t open = 0;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    const fs::path target = fs::read_symlink(entry.path(), error);
    if (!error && target.string().starts_with(folder.string() + "/")) ++open;
  }
  return open;
}

// Waits until the reading thread stands in a held read: the job's thread has nothing to do
// meanwhile but wait for it.
void awaitHeldRead(const FuseMount& mount) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (mount.heldReads() == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ADD_FAILURE() << "no read of the card was ever held";
      return;
    }
    std::this_thread::yield();
  }
}

TEST_P(PipelineStalledRead, EndsTheRunWhileTheReadIsStillHeld) {
  const bool cancelled = GetParam();
  CopyConfiguration job;
  job.source = *mounted / "CARD";
  job.destinations = {disks / "D1"};
  fs::create_directories(disks / "D1");
  job.mediaOnly = true;
  job.verify = VerificationMode::sha256;

  StableNumbersFileSystem stable;
  engine::ScopedFileSystem scoped(stable);
  CopyControl control;
  RunLog log;
  std::size_t written = 0;
  log.onProgress = [&](const CopyProgress& progress) {
    // The copies are written: from here on every read of the card stalls.
    if (progress.phase == texts::phaseWrittenAwaitingVerify && ++written == 2)
      mounted->setFaults({.holdReadsAfter = 0});
    if (progress.phase != texts::phaseVerifyReadingSource) return;
    awaitHeldRead(*mounted);
    if (cancelled) {
      control.cancel();  // Stop, pressed while the card reader hangs
    } else {
      throw std::runtime_error("the receiver failed");  // a failure elsewhere
    }
  };

  bool heldAtReturn = false;
  bool failedElsewhere = false;
  std::size_t openAtReturn = 0;
  std::optional<StorrowError> error;
  {
    HoldBreaker breaker(*mounted);
    try {
      runJob(job, log, control);
    } catch (const StorrowError& thrown) {
      error = thrown;
    } catch (const std::runtime_error&) {
      failedElsewhere = true;
    }
    heldAtReturn = mounted->heldReads() > 0;
    openAtReturn = descriptorsBelow(mounted->path());
    breaker.returned();
  }
  EXPECT_TRUE(heldAtReturn) << "the run waited for the held read";
  EXPECT_EQ(error.has_value(), cancelled);
  EXPECT_EQ(failedElsewhere, !cancelled) << "the receiver's failure ends the run with that failure";
  if (error) {
    EXPECT_EQ(error->kind(), StorrowError::Kind::cancelled);
  }
  EXPECT_TRUE(log.records.empty());
  EXPECT_TRUE(partialsBelow(disks.path()).empty());

  // The reader answers at last: the thread left behind closes its file and ends.
  mounted->setFaults({});
  engine::ChecksumsAhead::awaitAllThreads();
  EXPECT_GE(openAtReturn, 1u) << "the held thread's file";
  EXPECT_EQ(descriptorsBelow(mounted->path()), 0u);
  EXPECT_TRUE(partialsBelow(disks.path()).empty());
}

INSTANTIATE_TEST_SUITE_P(StopAndFailure, PipelineStalledRead, ::testing::Bool(),
                         [](const auto& test) { return test.param ? "Stop" : "FailureElsewhere"; });

}  // namespace
