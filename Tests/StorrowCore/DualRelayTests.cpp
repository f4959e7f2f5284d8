// The dual-disk relay: the card goes to the primary disk once, every backup is made from the
// proven primary copy, and the caller sees one job.
#include <gtest/gtest.h>

#include "EngineTexts.h"
#include "PipelineTestSupport.h"

namespace {

using namespace PipelineTest;
namespace texts = StorrowCore::engine::texts;

// Puts a large clip and a small still on the card and describes a relay job over three disks,
// disk1 being the primary. The primary paths are initialised from disk1 when the fixture is
// constructed, before SetUp runs, so the base class must have set disk1 by then.
class DualRelay : public PipelineFixture {
 protected:
  void SetUp() override {
    // The two files get different pattern seeds. A test that needs an identical copy of the clip
    // repeats its size and seed 5.
    TestSupport::writePatternFile(card / clip, kClipSize, 5);
    TestSupport::writePatternFile(card / still, kStillSize, 6);
  }
  // Returns a fresh configuration on each call, so a test can alter its own copy and still compare
  // a report with an untouched dual().
  CopyConfiguration dual() const {
    CopyConfiguration job = configuration({disk1, disk2, disk3});
    job.relativeFolder = "Job";
    job.backupFromPrimary = true;
    return job;
  }

  static constexpr std::int64_t kClipSize = 6 * MiB;
  static constexpr std::int64_t kStillSize = 5000;
  // The bytes of one full pass over the card. Progress totals are multiples of it: one pass to
  // copy and one to verify for each disk.
  static constexpr std::int64_t kSum = kClipSize + kStillSize;
  const std::string clip = "DCIM/A001.MOV";
  const std::string still = "DCIM/IMG_0001.JPG";
  const fs::path primaryClip = disk1 / "Job/视频/A001.MOV";
  const fs::path primaryStill = disk1 / "Job/JPG/IMG_0001.JPG";
};

// A caller that keeps the delivered records itself can leave them out of the report: the run
// delivers the same records, in the same order, and the report is the same but for them.
TEST_F(DualRelay, RecordsLeftToTheCallerAreDeliveredAndLeftOutOfTheReport) {
  // The same expectations are run over a relay job and a plain two-disk job, so leaving records
  // out must work alike in both.
  const std::vector<std::pair<const char*, CopyConfiguration>> jobs = {{"relay", dual()},
                                                                       {"direct", configuration({disk1, disk2})}};
  for (const auto& [name, job] : jobs) {
    SCOPED_TRACE(name);
    std::vector<CopyReport> reports;
    std::vector<std::vector<CopyRecord>> delivered;
    for (const auto records : {StorrowEngine::Records::inReport, StorrowEngine::Records::leftToCaller}) {
      for (const fs::path& disk : {disk1, disk2, disk3}) {
        // The disks are emptied before each run. Otherwise the second run would find the first
        // one's files in place and its records could not be expected to match.
        fs::remove_all(disk);
        fs::create_directories(disk);
      }
      CopyControl control;
      std::vector<CopyRecord> seen;
      reports.push_back(StorrowEngine::run(
          job, control, [&](const CopyRecord& record) { seen.push_back(record); }, {}, records));
      delivered.push_back(std::move(seen));
    }
    // Without this check, two runs that delivered nothing would satisfy the comparisons below.
    ASSERT_FALSE(delivered[0].empty());
    EXPECT_EQ(reports[0].records, delivered[0]);
    EXPECT_EQ(delivered[1], delivered[0]);
    EXPECT_TRUE(reports[1].records.empty());
    EXPECT_EQ(reports[1].status, CopyStatus::completed);
    EXPECT_EQ(reports[1].configuration, job);
  }
}

TEST_F(DualRelay, NeedsTwoDestinationsAndContentVerification) {
  // The tracer is declared before the scope that uses it, so it is destroyed after that scope has
  // ended.
  TracingFileSystem tracing;
  engine::ScopedFileSystem scoped(tracing);
  const StorrowError refused = StorrowError::invalidConfiguration(std::string(texts::relayNeedsTwoVerified));
  CopyConfiguration one = dual();
  // With a single destination there is a primary but no backup to make from it.
  one.destinations = {disk1};
  EXPECT_EQ(errorOf([&] {
              RunLog log;
              runJob(one, log);
            }),
            refused);
  CopyConfiguration quick = dual();
  quick.verify = VerificationMode::quick;
  EXPECT_EQ(errorOf([&] {
              RunLog log;
              runJob(quick, log);
            }),
            refused);
  EXPECT_TRUE(tracing.bytesRead.empty()) << "nothing is read";
  // The refusal comes before any folder is created on the destination.
  EXPECT_TRUE(fs::is_empty(disk1));
}

TEST_F(DualRelay, BackupsAreMadeFromTheProvenPrimaryCopy) {
  TracingFileSystem tracing;
  engine::ScopedFileSystem scoped(tracing);
  RunLog log;
  const CopyReport report = runJob(dual(), log);
  // The counts are copied here because the checks below read the same files again and could add to
  // them.
  const auto bytesRead = tracing.bytesRead;

  // Primary records pass through; backups name the card file and the primary file read.
  std::vector<std::string> lines;
  for (const CopyRecord& record : log.records)
    lines.push_back(record.source + " > " + record.destination + " < " + record.readSource.value_or("card"));
  const std::string cardClip = (card / clip).string(), cardStill = (card / still).string();
  // The order matters to other tests that index the records: 0 and 1 are the primary clip and
  // still, 2 and 3 the still's backups, 4 and 5 the clip's backups, disk2 before disk3.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       cardClip + " > " + primaryClip.string() + " < card",
                       cardStill + " > " + primaryStill.string() + " < card",
                       cardStill + " > " + (disk2 / "Job/JPG/IMG_0001.JPG").string() + " < " + primaryStill.string(),
                       cardStill + " > " + (disk3 / "Job/JPG/IMG_0001.JPG").string() + " < " + primaryStill.string(),
                       cardClip + " > " + (disk2 / "Job/视频/A001.MOV").string() + " < " + primaryClip.string(),
                       cardClip + " > " + (disk3 / "Job/视频/A001.MOV").string() + " < " + primaryClip.string(),
                   }));
  // A backup's source is the card file, not the primary copy it was read from, so these checks
  // compare each backup directly with the card.
  for (const CopyRecord& record : log.records) {
    EXPECT_EQ(record.action, CopyAction::copied);
    EXPECT_EQ(record.checksum, StorrowEngine::sha256(record.source));
    EXPECT_TRUE(sameBytes(record.destination, record.source));
  }
  EXPECT_EQ(report.records, log.records);
  EXPECT_EQ(report.configuration, dual()) << "the job's own configuration, not a phase's";

  // The card is read by the primary phase only: one copy and one checksum.
  EXPECT_EQ(bytesRead.at(cardClip), 2 * kClipSize);
  // The primary copy: its own proof, then one read per backup; its checksum comes from the proof.
  EXPECT_EQ(bytesRead.at(primaryClip.string()), 3 * kClipSize);
}

TEST_F(DualRelay, ProgressRunsOnceFromZeroToTheEndOfTheLastBackup) {
  RunLog log;
  runJob(dual(), log);
  const std::string primaryPrefix(texts::relayPrimaryPhasePrefix), backupPrefix(texts::relayBackupPhasePrefix);
  std::int64_t processed = 0;
  bool backupStarted = false;
  // The last update is left out because it carries the plain finished phase without a prefix; it
  // is checked after the loop. Writing i + 1 < size() also keeps an empty log from wrapping
  // around.
  for (std::size_t i = 0; i + 1 < log.progress.size(); ++i) {
    const CopyProgress& p = log.progress[i];
    SCOPED_TRACE(p.phase);
    EXPECT_EQ(p.totalFiles, 6);
    // Six passes in all: three disks, each with kSum bytes copied and kSum verified.
    EXPECT_EQ(p.totalBytes, 2 * kSum * 3);
    // The count must not fall back when the backup phase takes over from the primary phase.
    EXPECT_GE(p.processedBytes, processed);
    processed = p.processedBytes;
    if (p.phase.starts_with(backupPrefix)) {
      // The first backup update has to carry on from the finished primary: 2 of 6 files, 2 * kSum
      // of 6 * kSum bytes processed, and kSum copied.
      if (!backupStarted) {
        EXPECT_EQ(p.completedFiles, 2) << "the primary records";
        EXPECT_EQ(p.processedBytes, 2 * kSum);
        EXPECT_EQ(p.copiedBytes, kSum);
      }
      backupStarted = true;
      EXPECT_GE(p.completedFiles, 2);
    } else {
      EXPECT_TRUE(p.phase.starts_with(primaryPrefix));
      // Once a backup update has been seen, no primary update may follow.
      EXPECT_FALSE(backupStarted);
    }
  }
  EXPECT_TRUE(log.sawPhase(primaryPrefix + std::string(texts::phaseVerifyReadingSource)));
  EXPECT_TRUE(log.sawPhase(backupPrefix + std::string(texts::phaseVerifyFromProof)));
  // Backups are verified against the primary's proof, so the phase that reads the source again
  // must not appear for them.
  EXPECT_FALSE(log.sawPhase(backupPrefix + std::string(texts::phaseVerifyReadingSource)));
  EXPECT_TRUE(log.sawPhase(backupPrefix + std::string(texts::phaseFinished)));

  const CopyProgress& last = log.progress.back();
  EXPECT_EQ(last.phase, texts::phaseFinished);
  EXPECT_EQ(last.currentFile, "");
  EXPECT_EQ(last.completedFiles, 6);
  EXPECT_EQ(last.processedBytes, 2 * kSum * 3);
  EXPECT_EQ(last.copiedBytes, 3 * kSum);
  EXPECT_EQ(last.stage, CopyStage::verify);
  EXPECT_EQ(last.stageFraction, 1.0);
}

TEST_F(DualRelay, PrimaryConflictStopsBeforeAnyBackup) {
  TestSupport::writeFile(primaryClip, "an older, different take");
  CopyConfiguration job = dual();
  // Under this policy the conflict is recorded and the primary phase goes on to the still, which
  // is why two records arrive before the job stops.
  job.conflictPolicy = ConflictPolicy::skip;
  RunLog log;
  const StorrowError error = errorOf([&] { runJob(job, log); });
  EXPECT_EQ(error, StorrowError::invalidConfiguration(std::string(texts::relayPrimaryIncomplete)));
  EXPECT_EQ(log.records.size(), 2u);
  EXPECT_EQ(TestSupport::readFile(primaryClip), "an older, different take");
  EXPECT_TRUE(fs::is_empty(disk2));
  EXPECT_TRUE(fs::is_empty(disk3));
}

TEST_F(DualRelay, PrimaryTouchedAfterItsBackupsFailsTheJob) {
  RunLog log;
  log.onProgress = [&](const CopyProgress& progress) {
    // The prefixed finished phase comes after the last backup but before the job's own end, which
    // leaves a moment to disturb the primary. All six records are out by then, yet the job must
    // still fail.
    if (progress.phase == std::string(texts::relayBackupPhasePrefix) + std::string(texts::phaseFinished))
      touch(primaryClip);
  };
  const StorrowError error = errorOf([&] { runJob(dual(), log); });
  // Here the error names the file relative to the job folder, while a change noticed during the
  // backup read names the full path.
  EXPECT_EQ(error, StorrowError::changed("视频/A001.MOV"));
  EXPECT_EQ(log.records.size(), 6u);
}

TEST_F(DualRelay, PrimaryChangedBeforeItsBackupIsNotCopied) {
  RunLog log;
  log.onProgress = [&](const CopyProgress& progress) {
    // When both stills are backed up, copiedBytes is kSum for the primary plus 2 * kStillSize.
    // Anything above that means clip bytes are already being copied, so the edit falls in the
    // middle of the read.
    if (progress.phase.starts_with(texts::relayBackupPhasePrefix) && progress.currentFile == "视频/A001.MOV" &&
        progress.phase.ends_with(texts::phaseCopying) && progress.copiedBytes > kSum + kStillSize * 2)
      flipByte(primaryClip, 3);  // someone edits the primary copy while it is read
  };
  const StorrowError error = errorOf([&] { runJob(dual(), log); });
  EXPECT_EQ(error, StorrowError::changed(primaryClip.string()));
  // The backup being written must not appear under its final name, and no partial file may stay
  // behind.
  EXPECT_FALSE(fs::exists(disk2 / "Job/视频/A001.MOV"));
  EXPECT_TRUE(partialsBelow(dir.path()).empty());
}

TEST_F(DualRelay, IdenticalPrimaryInAnotherModeIsCheckedAgainstItsProof) {
  TestSupport::writePatternFile(primaryClip, kClipSize, 5);  // already there, identical
  CopyConfiguration job = dual();
  // The mode differs from the SHA-256 recorded for the skipped primary, so the backups cannot
  // simply take over its checksum and must carry an MD5 of their own.
  job.verify = VerificationMode::md5;
  RunLog log;
  runJob(job, log);
  ASSERT_EQ(log.records.size(), 6u);
  EXPECT_EQ(log.records[0].action, CopyAction::skipped);
  EXPECT_EQ(log.records[0].checksumAlgorithm, VerificationMode::sha256);
  CopyControl control;
  // The expected MD5 is taken from the card, so it also shows that the backups, read from the
  // primary, hold the card's content.
  const std::string md5 = StorrowEngine::checksum(card / clip, VerificationMode::md5, control);
  // Records 4 and 5 are the clip's backups; the still's come before them.
  for (std::size_t i = 4; i < 6; ++i) {
    EXPECT_EQ(log.records[i].action, CopyAction::copied);
    EXPECT_EQ(log.records[i].checksumAlgorithm, VerificationMode::md5);
    EXPECT_EQ(log.records[i].checksum, md5);
    EXPECT_EQ(log.records[i].readSource, primaryClip.string());
  }
}

TEST_F(DualRelay, FolderTemplateIsRenderedOnceForEveryDisk) {
  CopyConfiguration job = dual();
  job.directoryTemplate = "{date}/{project}/{source}";
  job.templateValues = std::map<std::string, std::string>{{"project", "Wedding"}};
  RunLog log;
  runJob(job, log);
  ASSERT_EQ(log.records.size(), 6u);
  // Despite its name this is the whole relative path, file name included, so the comparisons below
  // cover both. Its first component is the rendered date.
  const fs::path primaryFolder = fs::relative(log.records[0].destination, disk1);
  EXPECT_EQ(primaryFolder.begin()->string().size(), 10u) << "yyyy.MM.dd";
  EXPECT_EQ(fs::relative(log.records[4].destination, disk2), primaryFolder);
  EXPECT_EQ(fs::relative(log.records[5].destination, disk3), primaryFolder);
}

TEST_F(DualRelay, CancelDuringBackupsKeepsWhatWasPublished) {
  CopyControl control;
  RunLog log;
  log.onProgress = [&](const CopyProgress& progress) {
    // Cancels as soon as a backup update names the clip, while the primary copies are already
    // complete.
    if (progress.phase.starts_with(texts::relayBackupPhasePrefix) && progress.currentFile == "视频/A001.MOV")
      control.cancel();
  };
  EXPECT_TRUE(errorOf([&] { runJob(dual(), log, control); }).isCancelled());
  EXPECT_TRUE(partialsBelow(dir.path()).empty());
  EXPECT_TRUE(sameBytes(primaryClip, card / clip));
  // The number of records is left open, since it depends on when the cancel takes hold; those
  // delivered must match the card in full.
  for (const CopyRecord& record : log.records) EXPECT_TRUE(sameBytes(record.destination, record.source));
}

TEST_F(DualRelay, DestinationReplacedAfterTheBackupsFailsTheJob) {
  // Another disk mounted where a destination was, once every backup is made and checked.
  for (const fs::path* replaced : {&disk1, &disk2, &disk3}) {
    SCOPED_TRACE(replaced->string());
    for (const fs::path* disk : {&disk1, &disk2, &disk3}) {
      // One fixture serves all three rounds, so each starts with emptied disks.
      fs::remove_all(*disk);
      fs::create_directories(*disk);
    }
    RunLog log;
    log.onProgress = [&](const CopyProgress& progress) {
      if (progress.phase == std::string(texts::relayBackupPhasePrefix) + std::string(texts::phaseFinished)) {
        // The path exists again afterwards but is a different, empty directory, so testing that
        // the path exists would not notice the swap.
        fs::rename(*replaced, replaced->string() + ".old");
        fs::create_directory(*replaced);
      }
    };
    const StorrowError error = errorOf([&] { runJob(dual(), log); });
    EXPECT_EQ(error, StorrowError::changed(replaced->string()));
    EXPECT_EQ(log.records.size(), 6u) << "every copy was made and recorded before the check";
    fs::remove_all(replaced->string() + ".old");
  }
}

TEST_F(DualRelay, FileNameTemplateNamesThePrimaryCopiesOnlyOnce) {
  CopyConfiguration job = dual();
  job.filenameTemplate = "{original}_{sequence}";
  RunLog log;
  runJob(job, log);
  ASSERT_EQ(log.records.size(), 6u);
  std::map<std::string, std::vector<std::string>> targets;  // card file -> relative targets, primary first
  for (const CopyRecord& record : log.records) {
    const fs::path destination = record.destination;
    // The added slash keeps one disk's path from matching another that merely begins with the same
    // text.
    for (const fs::path* disk : {&disk1, &disk2, &disk3})
      if (destination.string().starts_with(disk->string() + "/"))
        targets[record.source].push_back(fs::relative(destination, *disk).string());
  }
  // The clip is numbered 0001 and the still 0002 on the primary. Applying the template again to
  // the primary's files would extend names that already have a number, giving A001_0001_0001.MOV
  // for instance.
  const std::vector<std::string> clipTargets(3, "Job/视频/A001_0001.MOV");
  const std::vector<std::string> stillTargets(3, "Job/JPG/IMG_0001_0002.JPG");
  EXPECT_EQ(targets[(card / clip).string()], clipTargets) << "the backups keep the primary's names";
  EXPECT_EQ(targets[(card / still).string()], stillTargets);
}

}  // namespace
