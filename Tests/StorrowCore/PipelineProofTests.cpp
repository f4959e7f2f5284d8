// The backup side of the dual-disk relay: a primary file is read only while it is still the
// file its proof describes. The pipeline is called the way the relay calls it (manifest,
// proofs, layout kept) with proofs that no longer fit, in phase 1 (before anything is read)
// and in phase 2 (before anything is published).
#include <gtest/gtest.h>

#include "EngineTexts.h"
#include "PipelineTestSupport.h"
#include "pipeline/CopyPipeline.h"
#include "pipeline/IoBuffer.h"
#include "system/Snapshot.h"

namespace {

using namespace PipelineTest;
namespace texts = StorrowCore::engine::texts;

// Each case runs a one-file job from the card folder to disk2 alone, handing it a proof taken from
// the primary file just before and then possibly altered.
class PipelineProof : public PipelineFixture {
 protected:
  // The card folder stands for the primary disk's job folder.
  void SetUp() override { TestSupport::writePatternFile(primaryFile, kSize, 4); }

  // The log belongs to the caller and fills through the callbacks, so whatever was recorded before
  // a throw can still be checked. The job's mode is set apart from the mode stored in each proof,
  // so the two may differ.
  CopyReport backup(VerificationMode mode, const engine::SourceProofs& proofs, RunLog& log) {
    CopyConfiguration job = configuration({disk2});
    job.verify = mode;
    const std::vector<MediaFile> manifest{{relative, kSize, MediaCategory::video}};
    engine::IoBuffer buffer;
    CopyControl control;
    return engine::runDirect(
        job, manifest, proofs, true, control, [&](const CopyRecord& record) { log.records.push_back(record); },
        [&](const CopyProgress& progress) { log.progress.push_back(progress); }, buffer);
  }

  // Snapshot and checksum are both taken from the file as it is now, so the result fits until a
  // case spoils it.
  engine::SourceProof proof(VerificationMode mode) const {
    CopyControl control;
    return {engine::regularFileSnapshot(primaryFile), StorrowEngine::checksum(primaryFile, mode, control), mode};
  }

  static constexpr std::int64_t kSize = 5000;
  const std::string relative = "视频/A001.MOV";
  // Members are initialised in declaration order, so `relative` must stay above the two paths
  // built from it.
  const fs::path primaryFile = card / relative;
  const fs::path backupFile = disk2 / relative;
};

TEST_F(PipelineProof, ProofThatNoLongerFitsStopsTheBackup) {
  enum class Phase { none, one, two };
  struct Case {
    const char* name;
    VerificationMode jobMode;
    VerificationMode proofMode;
    bool identicalBackupThere;  // an identical file already at the backup target
    // Changes at most one field of a fitting proof, so a refusal can be traced to that field.
    std::function<void(engine::SourceProof&)> spoil;
    Phase fails;  // where the job stops with changed(primary file); none: it completes
  };
  // Wrong checksums keep the length of their mode: 64 hex digits for SHA-256, 32 for MD5, 16 for
  // XXH64.
  const std::string wrongSha(64, 'f');
  // The same kind of wrong checksum stops the job at different points. With an identical backup in
  // place it is refused in phase 1; in an MD5 job with a SHA-256 proof and no backup, the snapshot
  // still fits, so the copy is written and refused only in phase 2.
  const Case cases[] = {
      {"fitting proof in the job's mode", VerificationMode::sha256, VerificationMode::sha256, false,
       [](engine::SourceProof&) {}, Phase::none},
      {"fitting proof in another mode", VerificationMode::md5, VerificationMode::sha256, false,
       [](engine::SourceProof&) {}, Phase::none},
      {"snapshot of another modification time", VerificationMode::sha256, VerificationMode::sha256, false,
       [](engine::SourceProof& p) { p.snapshot.nanos += 1; }, Phase::one},
      {"snapshot of another inode", VerificationMode::md5, VerificationMode::sha256, false,
       [](engine::SourceProof& p) { p.snapshot.inode += 1; }, Phase::one},
      {"identical backup, proof checksum wrong", VerificationMode::sha256, VerificationMode::sha256, true,
       [&](engine::SourceProof& p) { p.checksum = wrongSha; }, Phase::one},
      {"identical backup, proof in another mode wrong", VerificationMode::sha256, VerificationMode::md5, true,
       [](engine::SourceProof& p) { p.checksum = std::string(32, '0'); }, Phase::one},
      {"proof in another mode wrong", VerificationMode::md5, VerificationMode::sha256, false,
       [&](engine::SourceProof& p) { p.checksum = wrongSha; }, Phase::two},
      {"proof in another mode wrong, blake3 job", VerificationMode::blake3, VerificationMode::xxh64, false,
       [](engine::SourceProof& p) { p.checksum = std::string(16, '0'); }, Phase::two},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, a backup published by an earlier case would be found at the target by the next
    // one.
    fs::remove_all(disk2);
    fs::create_directories(disk2);
    // Same size and seed as in SetUp, hence the same bytes as the primary file.
    if (c.identicalBackupThere) TestSupport::writePatternFile(backupFile, kSize, 4);
    engine::SourceProof fitting = proof(c.proofMode);
    c.spoil(fitting);
    const engine::SourceProofs proofs{{relative, fitting}};
    // Installed after the proof is made, so reading the primary file for its checksum does not
    // count in the traced bytes.
    TracingFileSystem tracing;
    engine::ScopedFileSystem scoped(tracing);
    RunLog log;
    if (c.fails == Phase::none) {
      backup(c.jobMode, proofs, log);
      // An assertion rather than an expectation, because the next line indexes the first record.
      ASSERT_EQ(log.records.size(), 1u);
      EXPECT_EQ(log.records[0].action, CopyAction::copied);
      EXPECT_TRUE(sameBytes(backupFile, primaryFile));
      continue;
    }
    const StorrowError error = errorOf([&] { backup(c.jobMode, proofs, log); });
    EXPECT_EQ(error, StorrowError::changed(primaryFile.string()));
    EXPECT_TRUE(log.records.empty());
    EXPECT_TRUE(partialsBelow(dir.path()).empty());
    if (c.identicalBackupThere) {
      EXPECT_TRUE(sameBytes(backupFile, primaryFile)) << "the file already there is left alone";
    } else {
      EXPECT_FALSE(fs::exists(backupFile)) << "nothing is published";
    }
    // Cases with an identical backup are left out: their snapshot fits and only the checksum is
    // wrong, so no claim is made about reads.
    if (c.fails == Phase::one && !c.identicalBackupThere) {
      EXPECT_EQ(tracing.bytesReadFrom(primaryFile), 0) << "refused before the primary file is read";
    }
    if (c.fails == Phase::two) {
      // Tells a phase 2 refusal from an earlier one, which would throw the same error.
      EXPECT_TRUE(log.sawPhase(std::string(texts::phaseVerifyReadingSource)));
      EXPECT_GT(tracing.bytesReadFrom(primaryFile), 0) << "the copy was made, then refused before publishing";
    }
  }
}

}  // namespace
