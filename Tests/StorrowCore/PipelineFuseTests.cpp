// Whole jobs on a real (FUSE) file system that behaves like the cards and disks crews bring:
// inode numbers that do not survive a file leaving the inode cache, no no-replace rename, a
// card pulled mid-copy, a disk that fills up or fails to synchronise.
#include <gtest/gtest.h>

#include "EngineTexts.h"
#include "FuseMount.h"
#include "PipelineTestSupport.h"

namespace {

using namespace PipelineTest;
using TestSupport::FuseFaults;
using TestSupport::FuseInodeNumbers;
using TestSupport::FuseMount;
using TestSupport::FuseMountOptions;
namespace texts = StorrowCore::engine::texts;

class PipelineOnFuse : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!FuseMount::available()) GTEST_SKIP() << "FUSE not available: " << FuseMount::unavailableReason();
    TestSupport::writePatternFile(backing / "CARD/DCIM/A001.MOV", 4 * MiB + 100, 1);
    TestSupport::writePatternFile(backing / "CARD/DCIM/IMG_0001.JPG", 5000, 2);
    fs::create_directories(backing / "D1");
    fs::create_directories(backing / "D2");
  }
  void mount(const FuseMountOptions& options) { mounted = std::make_unique<FuseMount>(backing.path(), options); }
  CopyConfiguration job() const {
    CopyConfiguration c;
    c.source = *mounted / "CARD";
    c.destinations = {*mounted / "D1", *mounted / "D2"};
    c.mediaOnly = true;
    c.categorize = true;
    c.verify = VerificationMode::sha256;
    return c;
  }
  // Nothing was published and nothing is left behind.
  void expectNothingWritten() {
    EXPECT_TRUE(partialsBelow(backing.path()).empty());
    EXPECT_FALSE(fs::exists(backing / "D1/视频/A001.MOV"));
    EXPECT_FALSE(fs::exists(backing / "D2/视频/A001.MOV"));
  }

  TestSupport::TempDir backing;
  std::unique_ptr<FuseMount> mounted;
};

TEST_F(PipelineOnFuse, RenumberedInodesAreNotTakenForChanges) {
  mount({.inodeNumbers = FuseInodeNumbers::NewAfterForget});
  RunLog log;
  const CopyReport report = runJob(job(), log);
  EXPECT_EQ(report.copiedCount(), 4);
  for (const CopyRecord& record : log.records) EXPECT_TRUE(sameBytes(record.destination, record.source));
  EXPECT_TRUE(partialsBelow(backing.path()).empty());

  RunLog again;  // the copies are found again, under new numbers, and proven identical
  EXPECT_EQ(runJob(job(), again).skippedCount(), 4);
}

TEST_F(PipelineOnFuse, TheMountReallyRenumbers) {
  mount({.inodeNumbers = FuseInodeNumbers::NewAfterForget});
  TracingFileSystem tracing;
  tracing.reportedFileSystemType = 0xEF53;  // compare inodes as if this were ext4
  engine::ScopedFileSystem scoped(tracing);
  RunLog log;
  const StorrowError error = errorOf([&] { runJob(job(), log); });
  EXPECT_EQ(error.kind(), StorrowError::Kind::changed) << error.errorDescription();
  expectNothingWritten();
}

TEST_F(PipelineOnFuse, VolumeWithoutNoReplaceRenamePublishesCompatibly) {
  // Stable numbers here: the test file system renumbers a freshly created file on lookup even
  // while a descriptor holds it, which no real volume does and which the compatible path's
  // identity check (rightly) refuses.
  mount({.renameFlagsErrno = EINVAL});
  RunLog log;
  const CopyReport report = runJob(job(), log);
  ASSERT_EQ(report.copiedCount(), 4);
  for (const CopyRecord& record : log.records) {
    EXPECT_EQ(record.publishingMethod, PublishingMethod::exclusiveCreateVerified);
    EXPECT_TRUE(sameBytes(record.destination, record.source));
    EXPECT_EQ(lstatOf(record.destination).st_mode & 07777, 0600u);
  }
  EXPECT_TRUE(log.sawPhase(std::string(texts::phaseCompatiblePublish)));
  EXPECT_EQ(log.progress.back().copiedBytes, 2 * 2 * (4 * MiB + 100 + 5000));
  EXPECT_TRUE(partialsBelow(backing.path()).empty());
}

TEST_F(PipelineOnFuse, CardPulledMidCopyLeavesNothingBehind) {
  mount({});
  FuseFaults pulled;
  pulled.readFile = "CARD/DCIM/A001.MOV";
  pulled.readLimit = 4 * MiB;
  pulled.readFailure = FuseFaults::ReadFailure::Vanish;
  mounted->setFaults(pulled);
  RunLog log;
  const StorrowError error = errorOf([&] { runJob(job(), log); });
  EXPECT_EQ(error, StorrowError::io((*mounted / "CARD/DCIM/A001.MOV").string() + "：Input/output error"));
  EXPECT_TRUE(log.records.empty());
  expectNothingWritten();
}

TEST_F(PipelineOnFuse, DiskThatFailsToSynchroniseLeavesNothingBehind) {
  mount({});
  FuseFaults faults;
  faults.failFileFsync = true;
  mounted->setFaults(faults);
  std::string temporary;
  TracingFileSystem tracing;
  tracing.onOpen = [&](const std::string& path, engine::OpenFor how) {
    if (how == engine::OpenFor::createExclusive && temporary.empty()) temporary = path;
  };
  engine::ScopedFileSystem scoped(tracing);
  RunLog log;
  const StorrowError error = errorOf([&] { runJob(job(), log); });
  EXPECT_EQ(error, StorrowError::io(temporary + "：Input/output error"));
  expectNothingWritten();
}

TEST_F(PipelineOnFuse, FullDiskLeavesNothingBehind) {
  mount({});
  FuseFaults faults;
  faults.writeLimit = 5 * MiB;  // the second copy of the clip does not fit
  mounted->setFaults(faults);
  RunLog log;
  const StorrowError error = errorOf([&] { runJob(job(), log); });
  EXPECT_EQ(error.kind(), StorrowError::Kind::io);
  EXPECT_TRUE(error.errorDescription().ends_with("：No space left on device")) << error.errorDescription();
  expectNothingWritten();
}

}  // namespace
