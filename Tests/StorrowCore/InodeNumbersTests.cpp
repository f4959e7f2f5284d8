// File systems whose inode numbers do not last (FAT, exFAT, FUSE, SMB): the job holds its
// roots open and compares file snapshots without the inode there, so a renumbered file is not
// taken for a changed one, while the same renumbering on ext4 still stops the job.
#include <gtest/gtest.h>

#include "PipelineTestSupport.h"
#include "system/Snapshot.h"

namespace {

using namespace PipelineTest;
using engine::InodeNumbers;

TEST(InodeNumbers, FileSystemTypesThatNumberInodesOnLookup) {
  const struct {
    std::int64_t type;
    InodeNumbers expected;
  } cases[] = {
      {0x4d44, InodeNumbers::unstable},                                  // msdos, vfat
      {0x2011BAB0, InodeNumbers::unstable},                              // exfat
      {0x65735546, InodeNumbers::unstable},                              // fuse, fuseblk
      {static_cast<std::int32_t>(0xFF534D42u), InodeNumbers::unstable},  // cifs, signed f_type
      {static_cast<std::int64_t>(0xFE534D42u), InodeNumbers::unstable},  // smb2
      {0xEF53, InodeNumbers::stable},                                    // ext4
      {0x01021994, InodeNumbers::stable},                                // tmpfs
      {static_cast<std::int64_t>(0x9123683Eu), InodeNumbers::stable},    // btrfs
      {0x58465342, InodeNumbers::stable},                                // xfs
      {0x6969, InodeNumbers::stable},                                    // nfs
  };
  for (const auto& c : cases) EXPECT_EQ(engine::inodeNumbersForFileSystemType(c.type), c.expected) << c.type;
}

TEST(InodeNumbers, UnstableComparisonsIgnoreOnlyTheInode) {
  const engine::Snapshot a{1, 100, 5, 10, 11, 12, 13};
  engine::Snapshot renumbered = a;
  renumbered.inode = 200;
  EXPECT_FALSE(engine::sameState(a, renumbered, InodeNumbers::stable));
  EXPECT_TRUE(engine::sameState(a, renumbered, InodeNumbers::unstable));
  EXPECT_TRUE(engine::sameFile(a, renumbered, InodeNumbers::unstable));
  engine::Snapshot touched = renumbered;
  touched.changeNanos += 1;
  EXPECT_FALSE(engine::sameState(a, touched, InodeNumbers::unstable));
  engine::Snapshot otherDevice = renumbered;
  otherDevice.device = 2;
  EXPECT_FALSE(engine::sameFile(a, otherDevice, InodeNumbers::unstable));
}

class RenumberingVolume : public PipelineFixture {
 protected:
  void SetUp() override {
    TestSupport::writePatternFile(card / "DCIM/A001.MOV", 4 * MiB + 1, 1);
    TestSupport::writePatternFile(card / "DCIM/A002.JPG", 3000, 2);
  }
  // Files drop out of the inode cache between any two steps of the job.
  RunLog renumberingRun(TracingFileSystem& tracing) {
    RunLog log;
    log.onProgress = [&](const CopyProgress&) { ++tracing.generation; };
    return log;
  }
};

TEST_F(RenumberingVolume, RenumberedFilesOnFatAreNotChanges) {
  TracingFileSystem tracing;
  tracing.reportedFileSystemType = 0x4d44;
  engine::ScopedFileSystem scoped(tracing);
  RunLog log = renumberingRun(tracing);
  const CopyReport report = runJob(configuration(), log);
  EXPECT_EQ(report.copiedCount(), 4);
  EXPECT_GT(tracing.generation, 20u);
}

TEST_F(RenumberingVolume, TheSameRenumberingOnExt4StopsTheJob) {
  TracingFileSystem tracing;
  tracing.reportedFileSystemType = 0xEF53;
  engine::ScopedFileSystem scoped(tracing);
  RunLog log = renumberingRun(tracing);
  const StorrowError error = errorOf([&] { runJob(configuration(), log); });
  EXPECT_EQ(error.kind(), StorrowError::Kind::changed) << error.errorDescription();
  EXPECT_TRUE(partialsBelow(dir.path()).empty());
}

TEST_F(RenumberingVolume, RootsAreHeldForTheWholeRun) {
  TracingFileSystem tracing;
  engine::ScopedFileSystem scoped(tracing);
  std::vector<std::string> openAtTheEnd;
  RunLog log;
  log.onProgress = [&](const CopyProgress& progress) {
    if (progress.phase != "已完成") return;
    for (const auto& [fd, path] : tracing.paths) openAtTheEnd.push_back(path);
  };
  runJob(configuration(), log);
  for (const fs::path& root : {card, disk1, disk2}) {
    EXPECT_NE(std::find(tracing.heldPaths.begin(), tracing.heldPaths.end(), root.string()), tracing.heldPaths.end())
        << root;
    EXPECT_NE(std::find(openAtTheEnd.begin(), openAtTheEnd.end(), root.string()), openAtTheEnd.end()) << root;
  }
  EXPECT_TRUE(tracing.paths.empty()) << "and released when it ends";
}

}  // namespace
