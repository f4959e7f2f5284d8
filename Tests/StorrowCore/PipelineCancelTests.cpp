// A cancel at any point of a job leaves no temporary behind, and every file it left at the
// destinations is a complete, correct copy.
#include <gtest/gtest.h>

#include "PipelineTestSupport.h"

namespace {

using namespace PipelineTest;

class PipelineCancel : public PipelineFixture, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    TestSupport::writePatternFile(card / "DCIM/A001.MOV", 4 * MiB + 100, 1);
    TestSupport::writePatternFile(card / "DCIM/A002.MOV", 1000, 2);
  }
  void clearDisks() {
    for (const fs::path& disk : {disk1, disk2}) {
      fs::remove_all(disk);
      fs::create_directories(disk);
    }
  }
  // Every file left at a destination is whole and equal to the card file of its name.
  void expectOnlyCompleteCopies() {
    EXPECT_TRUE(partialsBelow(dir.path()).empty());
    for (const fs::path& disk : {disk1, disk2})
      for (const auto& entry : fs::recursive_directory_iterator(disk)) {
        if (!entry.is_regular_file()) continue;
        EXPECT_TRUE(sameBytes(entry.path(), card / "DCIM" / entry.path().filename())) << entry.path();
      }
  }
};

TEST_P(PipelineCancel, AtEverySnapshotLeavesOnlyCompleteCopies) {
  TracingFileSystem tracing;
  tracing.renameNoReplaceErrno = GetParam();  // 0: exclusive rename; EINVAL: compatible publishing
  engine::ScopedFileSystem scoped(tracing);

  RunLog whole;
  runJob(configuration(), whole);
  const std::size_t snapshots = whole.progress.size();
  ASSERT_GT(snapshots, 20u);

  // The last snapshot ("已完成") comes after the last check point.
  for (std::size_t at = 0; at + 1 < snapshots; ++at) {
    SCOPED_TRACE(whole.progress[at].phase + " #" + std::to_string(at));
    clearDisks();
    CopyControl control;
    RunLog log;
    std::size_t seen = 0;
    log.onProgress = [&](const CopyProgress&) {
      if (seen++ == at) control.cancel();
    };
    const StorrowError error = errorOf([&] { runJob(configuration(), log, control); });
    EXPECT_TRUE(error.isCancelled()) << error.errorDescription();
    // Stopped at the next check point; only the final source check announces itself first.
    if (log.progress.size() != at + 1) {
      ASSERT_EQ(log.progress.size(), at + 2);
      EXPECT_EQ(log.progress.back().phase, "最终源清单复核");
    }
    expectOnlyCompleteCopies();
    for (const CopyRecord& record : log.records) EXPECT_TRUE(fs::exists(record.destination));
  }
}

INSTANTIATE_TEST_SUITE_P(Publishing, PipelineCancel, ::testing::Values(0, EINVAL),
                         [](const auto& caseInfo) { return caseInfo.param == 0 ? "ExclusiveRename" : "Compatible"; });

}  // namespace
