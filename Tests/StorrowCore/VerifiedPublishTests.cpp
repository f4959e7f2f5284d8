// Publishing a temporary under its target name: the exclusive rename, the compatible path for
// volumes without one (forced through the injectable rename and through the file-system
// seam), and replacing a target under the overwrite policy.
#include <gtest/gtest.h>

#include "EngineTexts.h"
#include "PipelineTestSupport.h"
#include "pipeline/IoBuffer.h"
#include "pipeline/VerifiedPublish.h"
#include "system/SystemError.h"

namespace {

using namespace PipelineTest;
namespace texts = StorrowCore::engine::texts;

// Imitates a failing system call: it sets errno, returns -1 and leaves both paths alone. The error
// number is captured by value because the returned function outlives this call.
engine::ExclusiveRename failingWith(int error) {
  return [error](const fs::path&, const fs::path&) {
    errno = error;
    return -1;
  };
}

// Publishes one temporary directly, without the pipeline. The temporary and the target share a
// directory, so a real rename between them stays on one volume.
class VerifiedPublish : public ::testing::Test {
 protected:
  engine::Publication publish(const engine::PublishOptions& options) {
    return engine::publishVerifiedFile(temporary, target, control, buffer, options);
  }

  TestSupport::TempDir dir;
  engine::IoBuffer buffer;
  CopyControl control;
  const fs::path temporary = dir / ".Fennoway-0F2D6C1E-0000-4000-8000-000000000001.partial";
  const fs::path target = dir / "A001.MOV";
};

TEST_F(VerifiedPublish, ExclusiveRenameMovesTheTemporaryOntoTheName) {
  TestSupport::writePatternFile(temporary, 1000, 3);
  // Read before publishing, because the temporary's name is gone afterwards. The same inode under
  // the target name shows that the file was moved, not copied.
  const auto temporaryInode = lstatOf(temporary).st_ino;
  engine::Publication publication = publish({});
  EXPECT_EQ(publication.method, PublishingMethod::atomicExclusiveRename);
  EXPECT_FALSE(fs::exists(temporary));
  EXPECT_EQ(lstatOf(target).st_ino, temporaryInode);
  struct stat held {};
  ASSERT_EQ(::fstat(publication.published.get(), &held), 0);
  EXPECT_EQ(held.st_ino, temporaryInode) << "the descriptor names the published file";
}

// The target's existence makes the exclusive rename fail with EEXIST, 17 on Linux. That is an
// error to report and not a reason to take the compatible path, so both files must keep their
// contents.
TEST_F(VerifiedPublish, ExistingTargetIsNeverReplaced) {
  TestSupport::writeFile(temporary, "new copy");
  TestSupport::writeFile(target, "someone else's file");
  const StorrowError error = errorOf([&] { publish({}); });
  EXPECT_EQ(error.kind(), StorrowError::Kind::io);
  EXPECT_EQ(error.errorDescription(), "保存文件失败（独占重命名，错误码 17）：" + target.string() + "：File exists");
  EXPECT_EQ(TestSupport::readFile(target), "someone else's file");
  EXPECT_EQ(TestSupport::readFile(temporary), "new copy");
}

TEST_F(VerifiedPublish, RenameErrorsOutsideTheFallbackSetAreErrors) {
  TestSupport::writeFile(temporary, "new copy");
  // None of these says that the volume lacks an exclusive rename, so publishing must stop with the
  // error instead of copying. The temporary stays in place and no target appears.
  for (int error : {EXDEV, EACCES, EIO}) {
    engine::PublishOptions options;
    options.exclusiveRename = failingWith(error);
    const StorrowError thrown = errorOf([&] { publish(options); });
    EXPECT_EQ(thrown.errorDescription(), "保存文件失败（独占重命名，错误码 " + std::to_string(error) + "）：" +
                                             target.string() + "：" + engine::systemErrorText(error));
    EXPECT_FALSE(fs::exists(target));
    EXPECT_TRUE(fs::exists(temporary));
  }
}

TEST_F(VerifiedPublish, VolumesWithoutExclusiveRenamePublishByExclusiveCreate) {
  // Two full buffers and three bytes make the copy report three chunks: 4194304, 4194304 and 3.
  const std::size_t size = 2 * engine::IoBuffer::size + 3;
  TestSupport::writePatternFile(temporary, size, 11);
  for (int error : {EINVAL, ENOSYS, EOPNOTSUPP, ENOTSUP}) {
    SCOPED_TRACE(engine::systemErrorText(error));
    // The compatible path creates the target exclusively, so the one left by the previous round
    // has to go first.
    fs::remove(target);
    std::vector<std::int64_t> chunks;
    engine::PublishOptions options;
    options.exclusiveRename = failingWith(error);
    options.onChunk = [&](std::int64_t bytes) { chunks.push_back(bytes); };
    engine::Publication publication = publish(options);
    EXPECT_EQ(publication.method, PublishingMethod::exclusiveCreateVerified);
    EXPECT_TRUE(sameBytes(target, temporary));
    EXPECT_EQ(lstatOf(target).st_mode & 07777, 0600u);
    EXPECT_TRUE(fs::exists(temporary)) << "the caller removes the temporary";
    EXPECT_EQ(chunks, (std::vector<std::int64_t>{4194304, 4194304, 3}));
    // The descriptor handed back must refer to the file now under the target name, on this path as
    // after a rename.
    struct stat held {};
    ASSERT_EQ(::fstat(publication.published.get(), &held), 0);
    EXPECT_EQ(held.st_ino, lstatOf(target).st_ino);
  }
}

// With nothing to copy, onChunk is not called at all, not even with zero bytes, yet the empty
// target is still created.
TEST_F(VerifiedPublish, EmptyTemporaryGivesEmptyTargetWithoutChunks) {
  TestSupport::writeFile(temporary, "");
  int chunks = 0;
  engine::PublishOptions options;
  options.exclusiveRename = failingWith(EINVAL);
  options.onChunk = [&](std::int64_t) { ++chunks; };
  EXPECT_EQ(publish(options).method, PublishingMethod::exclusiveCreateVerified);
  EXPECT_EQ(chunks, 0);
  EXPECT_EQ(fs::file_size(target), 0u);
}

TEST_F(VerifiedPublish, CancelDuringTheCompatibleCopyRemovesThePartTarget) {
  TestSupport::writePatternFile(temporary, 3 * engine::IoBuffer::size, 5);
  engine::PublishOptions options;
  options.exclusiveRename = failingWith(EOPNOTSUPP);
  // Cancels at the first of three chunks, when the target already exists but is incomplete. The
  // unfinished target must go, while the temporary stays.
  options.onChunk = [&](std::int64_t) { control.cancel(); };
  EXPECT_TRUE(errorOf([&] { publish(options); }).isCancelled());
  EXPECT_FALSE(fs::exists(target));
  EXPECT_TRUE(fs::exists(temporary));
}

TEST_F(VerifiedPublish, FileMovedOntoTheNameDuringTheCompatibleCopyIsLeftAlone) {
  TestSupport::writePatternFile(temporary, 2 * engine::IoBuffer::size, 5);
  const fs::path other = dir / "other.MOV";
  TestSupport::writeFile(other, "another program's file");
  engine::PublishOptions options;
  options.exclusiveRename = failingWith(EINVAL);
  // During the first chunk another file is renamed over the half-written target. The copy goes on
  // writing to a file that no longer has that name, so cleaning up by path alone would delete the
  // other program's file. The existence test makes the swap happen once.
  options.onChunk = [&](std::int64_t) {
    if (fs::exists(other)) fs::rename(other, target);
  };
  const StorrowError error = errorOf([&] { publish(options); });
  EXPECT_EQ(error, StorrowError::changed(target.string()));
  EXPECT_EQ(TestSupport::readFile(target), "another program's file");
}

// Publishes three times from one options object, changing only the expected digests and removing
// the target in between. First the checksum in the chosen mode decides, then the SHA-256 alone,
// then a SHA-256 that does not match.
TEST_F(VerifiedPublish, CompatibleCopyChecksExpectedChecksums) {
  TestSupport::writePatternFile(temporary, 5000, 9);
  const std::string sha = StorrowEngine::sha256(temporary);
  CopyControl own;
  const std::string md5 = StorrowEngine::checksum(temporary, VerificationMode::md5, own);

  engine::PublishOptions options;
  options.exclusiveRename = failingWith(EINVAL);
  options.expectedChecksum = md5;
  options.checksumMode = VerificationMode::md5;
  options.expectedSHA256 = std::string(64, '0');  // ignored: the checksum in the mode wins
  EXPECT_EQ(publish(options).method, PublishingMethod::exclusiveCreateVerified);

  fs::remove(target);
  // Without a checksum the SHA-256 is what gets compared, although checksumMode still says md5.
  options.expectedChecksum.reset();
  options.expectedSHA256 = sha;
  EXPECT_EQ(publish(options).method, PublishingMethod::exclusiveCreateVerified);

  fs::remove(target);
  options.expectedSHA256 = std::string(64, '0');
  const StorrowError error = errorOf([&] { publish(options); });
  EXPECT_EQ(error.errorDescription(), std::string(texts::compatibleWriteHashMismatch) + target.string());
  EXPECT_FALSE(fs::exists(target)) << "a target that failed its check is removed";
}

// Through the whole pipeline, with the volume's rename refused at the file-system seam.
class PipelinePublish : public PipelineFixture {
 protected:
  // Runs after the members below are built, so clip and kSize can be used here.
  void SetUp() override { TestSupport::writePatternFile(card / clip, kSize, 21); }
  const std::string clip = "DCIM/A001.MOV";
  // The default layout files a clip under its category's folder, so DCIM/A001.MOV on the card ends
  // up as 视频/A001.MOV.
  const fs::path target = disk1 / "视频/A001.MOV";
  // One and a half 4 MiB buffers, which gives the compatible copy two progress steps.
  static constexpr std::int64_t kSize = 6 * MiB;
};

TEST_F(PipelinePublish, VolumeWithoutExclusiveRenamePublishesCompatibly) {
  for (int error : {EINVAL, ENOSYS, EOPNOTSUPP, ENOTSUP}) {
    SCOPED_TRACE(engine::systemErrorText(error));
    // Removes the previous round's copy, which would otherwise already stand under the target
    // name.
    fs::remove_all(disk1 / "视频");
    TracingFileSystem tracing;
    tracing.renameNoReplaceErrno = error;
    engine::ScopedFileSystem scoped(tracing);
    RunLog log;
    runJob(configuration({disk1}), log);

    ASSERT_EQ(log.records.size(), 1u);
    EXPECT_EQ(log.records[0].publishingMethod, PublishingMethod::exclusiveCreateVerified);
    EXPECT_TRUE(sameBytes(target, card / clip));
    EXPECT_EQ(lstatOf(target).st_mode & 07777, 0600u);
    EXPECT_TRUE(partialsBelow(dir.path()).empty());

    std::vector<Step> compatible;
    for (const Step& step : log.steps())
      if (step.phase == texts::phaseCompatiblePublish) compatible.push_back(step);
    const std::string phase(texts::phaseCompatiblePublish);
    // The second write is counted on top of the 6 MiB already copied: the first chunk brings the
    // total to 6 + 4 = 10 MiB and the second to 12 MiB, twice the clip's size. The last progress
    // report must therefore end at that doubled figure too.
    EXPECT_EQ(compatible, (std::vector<Step>{{phase, clip, 0, kSize, kSize + 4 * MiB, "verify", 0.0},
                                             {phase, clip, 0, kSize, 2 * kSize, "verify", 0.0}}));
    EXPECT_EQ(log.progress.back().copiedBytes, 2 * kSize);
  }
}

// The copy is published before its temporary is removed, so a failed removal must end the job with
// an error and still leave the record of the finished copy.
TEST_F(PipelinePublish, TemporaryThatCannotBeRemovedAfterCompatiblePublishingKeepsTheRecord) {
  TracingFileSystem tracing;
  tracing.renameNoReplaceErrno = EINVAL;
  // Returns the errno to fail with, or 0 to let the removal through. Only temporaries are refused.
  tracing.unlinkFailure = [](const std::string& path) { return path.ends_with(".partial") ? EACCES : 0; };
  std::string temporary;
  // The temporary's name is made up during the run, so it is caught when the file is created and
  // then used to build the expected message.
  tracing.onOpen = [&](const std::string& path, engine::OpenFor how) {
    if (how == engine::OpenFor::createExclusive && path.ends_with(".partial")) temporary = path;
  };
  engine::ScopedFileSystem scoped(tracing);
  RunLog log;
  const StorrowError error = errorOf([&] { runJob(configuration({disk1}), log); });
  EXPECT_EQ(error, StorrowError::io(temporary + "：Permission denied"));
  ASSERT_EQ(log.records.size(), 1u) << "the published, verified copy keeps its record";
  EXPECT_EQ(log.records[0].publishingMethod, PublishingMethod::exclusiveCreateVerified);
  EXPECT_TRUE(sameBytes(target, card / clip));
}

// The older target differs from the clip, so the policy decides what happens. Its own publishing
// method in the record tells a deliberate replacement from a plain publication.
TEST_F(PipelinePublish, OverwriteReplacesAnUnchangedTarget) {
  TestSupport::writeFile(target, "an older, different take");
  CopyConfiguration overwrite = configuration({disk1});
  overwrite.conflictPolicy = ConflictPolicy::overwrite;
  RunLog log;
  runJob(overwrite, log);
  ASSERT_EQ(log.records.size(), 1u);
  EXPECT_EQ(log.records[0].publishingMethod, PublishingMethod::explicitAtomicReplaceVerified);
  EXPECT_EQ(log.records[0].action, CopyAction::copied);
  EXPECT_TRUE(sameBytes(target, card / clip));
  EXPECT_TRUE(partialsBelow(dir.path()).empty());
}

TEST_F(PipelinePublish, OverwriteLeavesATargetTouchedSinceTheConflictWasDecided) {
  TestSupport::writeFile(target, "an older, different take");
  CopyConfiguration overwrite = configuration({disk1});
  overwrite.conflictPolicy = ConflictPolicy::overwrite;
  RunLog log;
  // The touch changes the target's times and not its bytes, so the times alone must be enough to
  // stop the overwrite. It lands after the conflict was decided and before the replacement.
  log.onProgress = [&](const CopyProgress& progress) {
    if (progress.phase == texts::phaseVerifyReadingSource) touch(target);  // another program, after phase 1
  };
  const StorrowError error = errorOf([&] { runJob(overwrite, log); });
  EXPECT_EQ(error, StorrowError::targetChanged(target.string(), std::string(texts::reasonChangedBeforeOverwrite)));
  EXPECT_EQ(TestSupport::readFile(target), "an older, different take");
  EXPECT_TRUE(log.records.empty());
  EXPECT_TRUE(partialsBelow(dir.path()).empty());
}

// The old target may be replaced only by a temporary proven equal to the source. When that proof
// fails, the old contents must survive and the bad temporary must be gone.
TEST_F(PipelinePublish, OverwriteRefusesATemporaryThatDoesNotMatchTheSource) {
  TestSupport::writeFile(target, "an older, different take");
  CopyConfiguration overwrite = configuration({disk1});
  overwrite.conflictPolicy = ConflictPolicy::overwrite;
  RunLog log;
  // This phase comes after the temporary is written and before it is checked, so the changed byte
  // can only be found by reading the file back. The temporary is looked up on the disk because its
  // name is not known here.
  log.onProgress = [&](const CopyProgress& progress) {
    if (progress.phase == texts::phaseWrittenAwaitingVerify)
      for (const fs::path& partial : partialsBelow(disk1)) flipByte(partial, 12345);  // a bad write
  };
  const StorrowError error = errorOf([&] { runJob(overwrite, log); });
  EXPECT_EQ(error.errorDescription(), std::string(texts::replaceHashMismatch) + target.string());
  EXPECT_EQ(TestSupport::readFile(target), "an older, different take");
  EXPECT_TRUE(partialsBelow(dir.path()).empty());
}

}  // namespace
