// Targets that already exist or are claimed twice: identical files are recorded as skipped,
// different ones follow the conflict policy, and sequences that depend on their names refuse
// to be renamed.
#include <gtest/gtest.h>

#include "EngineTexts.h"
#include "PipelineTestSupport.h"

namespace {

using namespace PipelineTest;
namespace texts = StorrowCore::engine::texts;

// Runs whole jobs against names that are already taken, then compares the log and the disk with
// what the conflict policy allows. withPolicy builds the job, runJob fills a RunLog, and actions
// turns the records into strings, so one comparison checks action, destination and order together.
// A repeated run gets a fresh log but relies on what the run before left on the disk.
class PipelineConflict : public PipelineFixture {
 protected:
  // An empty list means disk1 alone, so one source file gives one record; a test that needs both
  // disks names them.
  CopyConfiguration withPolicy(ConflictPolicy policy, const std::vector<fs::path>& destinations = {}) const {
    CopyConfiguration job = configuration(destinations.empty() ? std::vector<fs::path>{disk1} : destinations);
    job.conflictPolicy = policy;
    return job;
  }
  std::vector<std::string> actions(const RunLog& log) const {
    std::vector<std::string> result;
    for (const auto& record : log.records)
      result.push_back(std::string(rawValue(record.action)) + " " + record.destination);
    return result;
  }
};

// The match is proven with SHA-256 whatever mode the job asks for, and the record says so even for
// blake3 and quick. Under keepBoth, a missed match would show up as a second copy, A001_副本1.MOV.
TEST_F(PipelineConflict, IdenticalFileInPlaceIsSkippedInEveryMode) {
  TestSupport::writePatternFile(card / "A001.MOV", 3000, 8);
  const fs::path target = disk1 / "视频/A001.MOV";
  TestSupport::writePatternFile(target, 3000, 8);
  // Equal bytes would not reveal a rewrite, but a temporary renamed over the target would bring
  // another inode.
  const auto inode = lstatOf(target).st_ino;
  const std::string sha = StorrowEngine::sha256(target);
  for (VerificationMode mode : {VerificationMode::sha256, VerificationMode::blake3, VerificationMode::quick}) {
    SCOPED_TRACE(std::string(rawValue(mode)));
    CopyConfiguration job = withPolicy(ConflictPolicy::keepBoth);
    job.verify = mode;
    RunLog log;
    runJob(job, log);
    ASSERT_EQ(log.records.size(), 1u);
    const CopyRecord& record = log.records[0];
    EXPECT_EQ(record.action, CopyAction::skipped);
    EXPECT_EQ(record.destination, target.string());
    EXPECT_EQ(record.publishingMethod, PublishingMethod::existingSha256Verified);
    EXPECT_EQ(record.verification, VerificationMode::sha256);
    EXPECT_EQ(record.sha256, sha);
    EXPECT_EQ(record.checksum, sha);
    EXPECT_EQ(record.checksumAlgorithm, VerificationMode::sha256);
    EXPECT_EQ(lstatOf(target).st_ino, inode) << "nothing was written";
    EXPECT_TRUE(log.sawPhase(std::string(texts::phaseSkippedVerified)));
    EXPECT_FALSE(log.sawPhase(std::string(texts::phaseCopying)));
    EXPECT_EQ(log.progress.back().processedBytes, log.progress.back().totalBytes);
  }
}

TEST_F(PipelineConflict, KeepBothPutsTheCopyBesideADifferentFile) {
  TestSupport::writePatternFile(card / "A001.MOV", 3000, 8);
  TestSupport::writePatternFile(disk1 / "视频/A001.MOV", 3000, 9);  // same size, other content
  RunLog log;
  runJob(withPolicy(ConflictPolicy::keepBoth), log);
  EXPECT_EQ(actions(log), std::vector<std::string>{"copied " + (disk1 / "视频/A001_副本1.MOV").string()});
  EXPECT_FALSE(sameBytes(disk1 / "视频/A001.MOV", card / "A001.MOV")) << "the other file stays";

  // Next time the kept copy is found identical under its new name.
  RunLog again;
  // A001.MOV still differs, so the search has to go on to A001_副本1.MOV and compare there; stopping
  // at the first difference would add another copy with each run.
  runJob(withPolicy(ConflictPolicy::keepBoth), again);
  EXPECT_EQ(actions(again), std::vector<std::string>{"skipped " + (disk1 / "视频/A001_副本1.MOV").string()});
}

TEST_F(PipelineConflict, SkipLeavesADifferentFileUnverified) {
  TestSupport::writePatternFile(card / "A001.MOV", 3000, 8);
  TestSupport::writeFile(disk1 / "视频/A001.MOV", "older take");
  RunLog log;
  const CopyReport report = runJob(withPolicy(ConflictPolicy::skip), log);
  ASSERT_EQ(log.records.size(), 1u);
  EXPECT_EQ(log.records[0].action, CopyAction::skippedConflict);
  EXPECT_EQ(log.records[0].publishingMethod, PublishingMethod::conflictSkippedUnverified);
  EXPECT_EQ(log.records[0].verification, VerificationMode::quick);
  EXPECT_FALSE(log.records[0].checksum);
  EXPECT_EQ(TestSupport::readFile(disk1 / "视频/A001.MOV"), "older take");
  EXPECT_EQ(log.progress.back().completedFiles, 1);
  // The file counts as completed in the progress, yet one record without a checksum is enough to
  // deny that the scope was verified.
  EXPECT_FALSE(report.selectedScopeVerified());
}

// The first run publishes the file on an empty disk; one flipped byte then makes that copy differ
// at the same size, so the second run meets a conflict. keepBoth would otherwise answer with a
// _副本1 name.
TEST_F(PipelineConflict, SequencesThatDependOnTheirNamesAreNotRenamed) {
  for (const std::string file : {"DCIM/TIMELAPSE_01/G0001.JPG", "DCIM/Proxy/C0001.MP4", "DCIM/PANORAMA/001/P0001.JPG",
                                 "A001.RDC/A001_001.R3D"}) {
    SCOPED_TRACE(file);
    fs::remove_all(disk1);
    fs::create_directories(disk1);
    TestSupport::writePatternFile(card / file, 500, 1);
    RunLog first;
    runJob(withPolicy(ConflictPolicy::keepBoth), first);
    ASSERT_EQ(first.records.size(), 1u);
    const std::string target = first.records[0].destination;
    flipByte(target, 0);  // now a different file of that name
    const StorrowError error = errorOf([&] {
      RunLog log;
      runJob(withPolicy(ConflictPolicy::keepBoth), log);
    });
    EXPECT_EQ(error, StorrowError::invalidConfiguration(std::string(texts::sequenceConflictPrefix) + target +
                                                        std::string(texts::sequenceConflictSuffix)));
    // A file left on the card would join the next case and break its count of one record.
    fs::remove_all(card);
    fs::create_directories(card);
  }
}

// Two files of equal name and size but different content, in two card folders. They are placed by
// category without their parent folders, so both claim RAW/DSC0001.ARW.
class SharedTarget : public PipelineConflict {
 protected:
  void SetUp() override {
    TestSupport::writePatternFile(card / "DCIM/100/DSC0001.ARW", 400, 1);
    TestSupport::writePatternFile(card / "DCIM/101/DSC0001.ARW", 400, 2);
  }
  const fs::path target = disk1 / "RAW/DSC0001.ARW";
};

// The disk starts empty, so the clash is between two planned files. The one from DCIM/100 comes
// first and keeps the plain name.
TEST_F(SharedTarget, KeepBothNamesTheSecondFile) {
  RunLog log;
  runJob(withPolicy(ConflictPolicy::keepBoth), log);
  EXPECT_EQ(actions(log), (std::vector<std::string>{"copied " + target.string(),
                                                    "copied " + (disk1 / "RAW/DSC0001_副本1.ARW").string()}));
  EXPECT_TRUE(sameBytes(target, card / "DCIM/100/DSC0001.ARW"));
  EXPECT_TRUE(sameBytes(disk1 / "RAW/DSC0001_副本1.ARW", card / "DCIM/101/DSC0001.ARW"));
}

// Both records give the same destination: the conflict is settled and recorded before the winning
// file has been copied there.
TEST_F(SharedTarget, SkipRecordsTheSecondAsAConflictWithoutComparing) {
  RunLog log;
  runJob(withPolicy(ConflictPolicy::skip), log);
  EXPECT_EQ(actions(log),
            (std::vector<std::string>{"skipped-conflict " + target.string(), "copied " + target.string()}))
      << "records made in phase 1 come before the copies";
}

// Replacing would destroy the copy just made of the first file, so the job is refused before it
// leaves a target or a temporary.
TEST_F(SharedTarget, OverwriteRefusesTwoFilesOnOneTarget) {
  const StorrowError error = errorOf([&] {
    RunLog log;
    runJob(withPolicy(ConflictPolicy::overwrite), log);
  });
  EXPECT_EQ(error, StorrowError::invalidConfiguration(std::string(texts::sharedTargetPrefix) + target.string() +
                                                      std::string(texts::sharedTargetSuffix)));
  EXPECT_TRUE(partialsBelow(dir.path()).empty());
  EXPECT_FALSE(fs::exists(target)) << "nothing is published before phase 2";
}

// Two of the four file and disk pairs are settled in each phase. Within a phase the file decides
// before the destination: A001 on disk2 precedes A002 on disk1, which ordering by disk would
// reverse.
TEST_F(PipelineConflict, PhaseOneRecordsComeBeforeCopiesInFileAndDestinationOrder) {
  TestSupport::writePatternFile(card / "A001.MOV", 900, 1);
  TestSupport::writePatternFile(card / "A002.MOV", 900, 2);
  TestSupport::writePatternFile(disk2 / "视频/A001.MOV", 900, 1);  // identical on the second disk
  TestSupport::writeFile(disk1 / "视频/A002.MOV", "different");    // a conflict on the first
  RunLog log;
  const CopyReport report = runJob(withPolicy(ConflictPolicy::skip, {disk1, disk2}), log);
  EXPECT_EQ(actions(log), (std::vector<std::string>{
                              "skipped " + (disk2 / "视频/A001.MOV").string(),
                              "skipped-conflict " + (disk1 / "视频/A002.MOV").string(),
                              "copied " + (disk1 / "视频/A001.MOV").string(),
                              "copied " + (disk2 / "视频/A002.MOV").string(),
                          }));
  EXPECT_EQ(report.records, log.records);
}

}  // namespace
