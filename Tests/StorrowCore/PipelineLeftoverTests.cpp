// Temporaries left behind by a run that ended without its clean-up (killed, a power cut, a disk
// pulled mid-copy): the next run into their folder removes them, unless another live run holds
// the folder; nothing that is not of the exact temporary naming is ever touched.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "EngineTexts.h"
#include "PipelineTestSupport.h"
#include "pipeline/TemporaryFolders.h"

namespace {

using namespace PipelineTest;
namespace texts = StorrowCore::engine::texts;

constexpr const char* kLeftover = ".Fennoway-0F1E2D3C-4B5A-4968-8776-A5B4C3D2E1F0.partial";

class PipelineLeftovers : public PipelineFixture {
 protected:
  void SetUp() override { TestSupport::writePatternFile(card / "DCIM/A001.MOV", 3000, 5); }
  CopyConfiguration job() const {
    CopyConfiguration c = configuration({disk1});
    c.verify = VerificationMode::sha256;
    return c;
  }
  const fs::path clips = disk1 / "视频";
};

TEST_F(PipelineLeftovers, OnlyOurUnheldTemporariesAreRemoved) {
  struct Planted {
    std::string name;
    bool removed;
  };
  const std::vector<Planted> planted = {
      {kLeftover, true},
      {".Fennoway-00000000-0000-4000-8000-000000000000.partial", true},
      {".Fennoway-0f1e2d3c-4b5a-4968-8776-a5b4c3d2e1f0.partial", false},  // not our letter case
      {".Fennoway-0F1E2D3C-4B5A-4968-8776.partial", false},
      {".Fennoway-0F1E2D3C-4B5A-4968-8776-A5B4C3D2E1F0.partial.keep", false},
      {"Fennoway-0F1E2D3C-4B5A-4968-8776-A5B4C3D2E1F0.partial", false},
      {".Fennoway-0F1E2D3C-4B5A-4968-8776-A5B4C3D2E1F0.part", false},
      {".report.json.0F1E2D3C-4B5A-4968-8776-A5B4C3D2E1F0.tmp", false},
  };
  // Once into a folder that holds copies to be written, once into one whose copies are all there
  // already (the rerun skips them and writes nothing, yet cleans up).
  for (const bool rerun : {false, true}) {
    SCOPED_TRACE(rerun ? "rerun" : "first run");
    fs::create_directories(clips);
    for (const Planted& p : planted) TestSupport::writeFile(clips / p.name, "left");
    // Of the naming but no regular file: a folder and a link are not ours either.
    const std::string folderLike = ".Fennoway-11111111-2222-4333-8444-555555555555.partial";
    const std::string linkLike = ".Fennoway-66666666-7777-4888-9999-AAAAAAAAAAAA.partial";
    fs::create_directories(clips / folderLike);
    ASSERT_EQ(::symlink("A001.MOV", (clips / linkLike).c_str()), 0);

    RunLog log;
    const CopyReport report = runJob(job(), log);
    EXPECT_EQ(rerun ? report.skippedCount() : report.copiedCount(), 1);
    for (const Planted& p : planted) EXPECT_EQ(fs::exists(clips / p.name), !p.removed) << p.name;
    EXPECT_TRUE(fs::is_directory(clips / folderLike));
    EXPECT_TRUE(fs::is_symlink(clips / linkLike));
    for (const Planted& p : planted) fs::remove(clips / p.name);
    fs::remove(clips / folderLike);
    fs::remove(clips / linkLike);
  }
}

// Two jobs into one folder at once: the second one finds the folder held, so it removes nothing,
// neither the first one's temporary nor a leftover it cannot tell from one; the next run after
// both removes the leftover.
TEST_F(PipelineLeftovers, AFolderAnotherLiveRunHoldsIsLeftAlone) {
  TestSupport::writePatternFile(card / "DCIM/A002.MOV", 6 * MiB, 6);
  const fs::path secondCard = dir / "CARD2";
  TestSupport::writePatternFile(secondCard / "DCIM/B001.MOV", 2000, 7);
  CopyControl firstControl;
  std::mutex mutex;
  std::condition_variable changed;
  bool firstIsWriting = false;
  RunLog firstLog;
  firstLog.onProgress = [&](const CopyProgress& progress) {
    if (progress.phase != texts::phaseCopying || progress.currentFile != "DCIM/A002.MOV") return;
    std::lock_guard lock(mutex);
    if (firstIsWriting) return;
    firstControl.pause();  // holds before the next piece, its temporary open and held
    firstIsWriting = true;
    changed.notify_all();
  };
  std::thread first([&] { runJob(job(), firstLog, firstControl); });
  bool writing = false;
  {
    std::unique_lock lock(mutex);
    writing = changed.wait_for(lock, std::chrono::seconds(30), [&] { return firstIsWriting; });
  }
  const std::vector<fs::path> firstTemporaries = partialsBelow(clips);
  // A001.MOV's, waiting for phase 2, and A002.MOV's; otherwise the first run is let go before
  // the test ends, so that a failure here is reported rather than ending the program.
  if (!writing || firstTemporaries.size() != 2u) {
    ADD_FAILURE() << "the first run did not stand writing with two temporaries: " << firstTemporaries.size();
    firstControl.resume();
    first.join();
    return;
  }
  // Left by a run that ended while the first one holds the folder: no run can tell it apart.
  TestSupport::writeFile(clips / kLeftover, "left");

  CopyConfiguration second = job();
  second.source = secondCard;
  RunLog secondLog;
  EXPECT_EQ(runJob(second, secondLog).copiedCount(), 1);
  for (const fs::path& temporary : firstTemporaries) EXPECT_TRUE(fs::exists(temporary)) << "the first run's";
  EXPECT_TRUE(fs::exists(clips / kLeftover)) << "the folder is held by the first run";

  firstControl.resume();
  first.join();
  ASSERT_EQ(firstLog.records.size(), 2u);
  for (const CopyRecord& record : firstLog.records) EXPECT_TRUE(sameBytes(record.destination, record.source));
  EXPECT_TRUE(fs::exists(clips / kLeftover));

  RunLog thirdLog;
  runJob(second, thirdLog);
  EXPECT_TRUE(partialsBelow(disk1).empty());
}

// How many folders below `root` this process holds open.
std::size_t foldersHeldBelow(const fs::path& root) {
  std::size_t held = 0;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    const fs::path target = fs::read_symlink(entry.path(), error);
    if (!error && target.string().starts_with(root.string() + "/") && fs::is_directory(target, error)) ++held;
  }
  return held;
}

// A card of more folders than a run holds: the run holds no more than its bound while it copies,
// and lets every folder go when it ends, whether it completes or is stopped.
TEST_F(PipelineLeftovers, FoldersHeldStayBoundedAndAreLetGoOnEveryWayOut) {
  constexpr int kFolders = static_cast<int>(engine::TemporaryFolders::heldAtMost) / 2 + 20;
  for (int i = 0; i < kFolders; ++i)
    TestSupport::writeFile(card / ("F" + std::to_string(1000 + i)) / "A.JPG", "clip " + std::to_string(i));
  const int copies = 2 * (kFolders + 1);  // the fixture's clip besides
  CopyConfiguration c = configuration({disk1, disk2});
  c.mediaOnly = false;
  c.categorize = false;
  c.verify = VerificationMode::quick;
  for (const bool stopped : {false, true}) {
    SCOPED_TRACE(stopped ? "stopped" : "completes");
    fs::remove_all(disk1);
    fs::remove_all(disk2);
    fs::create_directories(disk1);
    fs::create_directories(disk2);
    CopyControl control;
    RunLog log;
    int written = 0;
    std::size_t held = 0;  // when the last copy is written: folders are only taken on until then
    log.onProgress = [&](const CopyProgress& progress) {
      if (progress.phase != texts::phaseWrittenAwaitingVerify || ++written != copies) return;
      held = foldersHeldBelow(disk1) + foldersHeldBelow(disk2);
      if (stopped) control.cancel();
    };
    if (stopped)
      EXPECT_EQ(errorOf([&] { runJob(c, log, control); }), StorrowError::cancelled());
    else
      EXPECT_EQ(runJob(c, log, control).copiedCount(), copies);
    EXPECT_GT(held, engine::TemporaryFolders::heldAtMost / 2) << "the folders are held while the run copies";
    EXPECT_LE(held, engine::TemporaryFolders::heldAtMost);
    EXPECT_EQ(foldersHeldBelow(disk1) + foldersHeldBelow(disk2), 0u);
  }
}

}  // namespace
