// Re-checking a published target: same file, planned size, content hash, and times that held
// still while the hash was computed.
#include <gtest/gtest.h>

#include "EngineTexts.h"
#include "PipelineTestSupport.h"
#include "pipeline/IoBuffer.h"
#include "pipeline/TargetRecheck.h"
#include "system/Snapshot.h"

namespace {

using namespace PipelineTest;
namespace texts = StorrowCore::engine::texts;

// Each test starts with a fresh patterned file and its true hash, so a recheck with default
// arguments passes and a test changes only the one thing it is about. dir is declared before
// target because target is built from it.
class TargetRecheck : public ::testing::Test {
 protected:
  TargetRecheck() {
    TestSupport::writePatternFile(target, kSize, 4);
    sha = StorrowEngine::sha256(target);
  }

  // The defaults describe a matching file with the planned size and no baseline.
  engine::Snapshot recheck(const std::optional<std::string>& hash, VerificationMode mode = VerificationMode::sha256,
                           std::optional<engine::Snapshot> baseline = std::nullopt, std::int64_t size = kSize) {
    return engine::verifiedTargetSnapshot(target, size, hash, mode, baseline, control, buffer);
  }
  StorrowError failure(std::string_view reason) const {
    return StorrowError::targetChanged(target.string(), std::string(reason));
  }

  // Larger than one 4 MiB buffer and not a multiple of it, so hashing takes several reads and ends
  // on a short one.
  static constexpr std::int64_t kSize = 5 * MiB + 17;
  TestSupport::TempDir dir;
  engine::IoBuffer buffer;
  CopyControl control;
  const fs::path target = dir / "A001.MOV";
  std::string sha;
};

// Changes the target's times whenever it is opened for reading, the first `times` opens only.
class TouchingFileSystem : public engine::FileSystem {
 public:
  TouchingFileSystem(fs::path target, int times) : target_(std::move(target)), remaining_(times) {}
  // The file is opened first and touched afterwards, so the times move after the open and before
  // any read through this descriptor.
  int open(const std::string& path, engine::OpenFor how) override {
    int fd = FileSystem::open(path, how);
    // The path and mode are tested before the counter, so other opens do not use up a touch. The
    // counter has already dropped when the time is built: three touches set 1700000002, 1700000001
    // and 1700000000, a different time on each pass.
    if (path == target_.string() && how == engine::OpenFor::read && remaining_-- > 0)
      touch(target_, 1700000000 + remaining_, 0);
    return fd;
  }

 private:
  fs::path target_;
  int remaining_;
};

TEST_F(TargetRecheck, MatchingFileReturnsItsSnapshot) {
  const engine::Snapshot snapshot = recheck(sha);
  EXPECT_EQ(snapshot, engine::snapshotOf(lstatOf(target)));
}

TEST_F(TargetRecheck, EachFaultGivesItsReason) {
  const engine::Snapshot real = engine::snapshotOf(lstatOf(target));
  // The file stays as it is and the baseline is altered instead, which makes the two disagree in
  // exactly one field.
  engine::Snapshot otherInode = real;
  otherInode.inode += 1;
  engine::Snapshot otherSize = real;
  otherSize.size += 1;
  EXPECT_EQ(errorOf([&] { recheck(sha, VerificationMode::sha256, otherInode); }),
            failure(texts::reasonReplacedOrResized));
  EXPECT_EQ(errorOf([&] { recheck(sha, VerificationMode::sha256, otherSize); }),
            failure(texts::reasonReplacedOrResized));
  EXPECT_EQ(errorOf([&] { recheck(sha, VerificationMode::sha256, std::nullopt, kSize + 1); }),
            failure(texts::reasonSizeNotPlanned));
  EXPECT_EQ(errorOf([&] { recheck(std::string(64, 'a')); }), failure(texts::reasonHashMismatch));
  // A missing hash counts as a mismatch in this mode; it does not skip the comparison.
  EXPECT_EQ(errorOf([&] { recheck(std::nullopt); }), failure(texts::reasonHashMismatch));
  // The mode picks the algorithm, so the right SHA-256 does not match the MD5 computed here.
  EXPECT_EQ(errorOf([&] { recheck(sha, VerificationMode::md5); }), failure(texts::reasonHashMismatch));
}

// Against the baseline only the file's identity and size matter. Times must hold still during the
// hashing itself, which is a separate check.
TEST_F(TargetRecheck, BaselineTimesAreNotCompared) {
  engine::Snapshot baseline = engine::snapshotOf(lstatOf(target));
  baseline.seconds -= 100;
  baseline.changeNanos += 1;
  EXPECT_NO_THROW(recheck(sha, VerificationMode::sha256, baseline));
}

TEST_F(TargetRecheck, OnFileSystemsThatRenumberInodesTheBaselineInodeIsNotCompared) {
  engine::Snapshot baseline = engine::snapshotOf(lstatOf(target));
  baseline.inode += 7;
  EXPECT_NO_THROW(engine::verifiedTargetSnapshot(target, kSize, sha, VerificationMode::sha256, baseline, control,
                                                 buffer, engine::InodeNumbers::unstable));
  // Unstable inode numbers relax the inode comparison alone; another device still means another
  // file.
  baseline.device += 1;
  EXPECT_EQ(errorOf([&] {
              engine::verifiedTargetSnapshot(target, kSize, sha, VerificationMode::sha256, baseline, control, buffer,
                                             engine::InodeNumbers::unstable);
            }),
            failure(texts::reasonReplacedOrResized));
}

TEST_F(TargetRecheck, QuickModeReadsNoContent) {
  TracingFileSystem tracing;
  // Declared after the file system it refers to, so it is destroyed first.
  engine::ScopedFileSystem scoped(tracing);
  EXPECT_NO_THROW(recheck(std::nullopt, VerificationMode::quick));
  // No hash is given or needed in quick mode, but the size is still compared, as the last check
  // shows.
  EXPECT_EQ(tracing.bytesReadFrom(target), 0);
  EXPECT_EQ(errorOf([&] { recheck(std::nullopt, VerificationMode::quick, std::nullopt, kSize - 1); }),
            failure(texts::reasonSizeNotPlanned));
}

TEST_F(TargetRecheck, TimesThatMoveOnceThenHoldPassInTheSecondPass) {
  TouchingFileSystem touching(target, 1);
  engine::ScopedFileSystem scoped(touching);
  const engine::Snapshot snapshot = recheck(sha);
  // The first pass sees the times move to this value and the second sees them hold, so the
  // returned snapshot carries the new time.
  EXPECT_EQ(snapshot.seconds, 1700000000);
}

TEST_F(TargetRecheck, TimesThatKeepMovingFailAfterThreePasses) {
  // Exactly three touches: a fourth pass would find the times at rest and succeed, so the failure
  // proves that the limit is three.
  TouchingFileSystem touching(target, 3);
  engine::ScopedFileSystem scoped(touching);
  EXPECT_EQ(errorOf([&] { recheck(sha); }), failure(texts::reasonKeptChanging));
}

TEST_F(TargetRecheck, FileReplacedWhileHashedFails) {
  const fs::path other = dir / "other.MOV";
  TestSupport::writePatternFile(other, kSize, 4);  // same bytes, another file
  struct Replacing : engine::FileSystem {
    fs::path target, other;
    int open(const std::string& path, engine::OpenFor how) override {
      int fd = FileSystem::open(path, how);
      // The rename comes after the open, so the descriptor still reads the old file. The bytes are
      // equal and the hash matches; only the path now naming another file gives the swap away. The
      // existence test limits it to one rename.
      if (path == target.string() && fs::exists(other)) fs::rename(other, target);
      return fd;
    }
  } replacing;
  replacing.target = target;
  replacing.other = other;
  engine::ScopedFileSystem scoped(replacing);
  EXPECT_EQ(errorOf([&] { recheck(sha); }), failure(texts::reasonReplacedWhileHashing));
}

TEST_F(TargetRecheck, NotARegularFileIsUnsafe) {
  fs::remove(target);
  fs::create_directory(target);
  EXPECT_EQ(errorOf([&] { recheck(sha); }), StorrowError::unsafePath(target.string()));
}

}  // namespace
