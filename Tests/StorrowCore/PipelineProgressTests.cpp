// Every progress snapshot and record of whole jobs, against golden tables worked out by hand
// from the progress rule: one 10 MiB clip to two disks in SHA-256 and in quick mode, and a job
// of empty files only.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "EngineTexts.h"
#include "PipelineTestSupport.h"

namespace {

using namespace PipelineTest;
namespace texts = StorrowCore::engine::texts;

// Runs whole jobs and compares their ordered progress steps, records and reads with exact
// expectations. RunLog gathers the snapshots and records a job delivers, while a
// TracingFileSystem, in force as long as its ScopedFileSystem lives, counts bytes read per path
// and lists events such as fsync and drop. The golden tables cover copying, then the check of each
// copy, then the closing checks of targets and source. Two further tests look at the thread the
// callbacks run on and at when cached pages are dropped.
const std::string kClip = "DCIM/100/A001.MOV";
// 10485760 bytes, not a multiple of the 4 MiB piece, so the last piece of every copy is a short
// one.
constexpr std::int64_t kClipSize = 10 * MiB;

std::string str(std::string_view text) { return std::string(text); }

class PipelineProgress : public PipelineFixture {
 protected:
  void SetUp() override { TestSupport::writePatternFile(card / kClip, kClipSize, 7); }
};

TEST_F(PipelineProgress, WorkedExampleGivesEverySnapshotInOrder) {
  TracingFileSystem tracing;
  engine::ScopedFileSystem scoped(tracing);
  RunLog log;
  const CopyReport report = runJob(configuration(), log);
  // Taken as a copy right after the job, because the sha256 and sameBytes calls below read the
  // same files again while the tracer is still in force.
  const auto bytesRead = tracing.bytesRead;

  const std::string copying = str(texts::phaseCopying), written = str(texts::phaseWrittenAwaitingVerify),
                    reading = str(texts::phaseVerifyReadingSource), finalCheck = str(texts::phaseFinalTargetCheck),
                    done = str(texts::phaseFileDone), targetCheck = str(texts::phaseTargetStateCheck),
                    sourceCheck = str(texts::phaseFinalSourceCheck), finished = str(texts::phaseFinished);
  // After the file name come the files done, the bytes processed and the bytes copied. The
  // fraction belongs to the current stage and starts again at 0 with verification, as does the
  // count of files. One piece into D1 gives 4194304 / 20971520 = 0.2; after the first proof,
  // (31457280 - 20971520) / 20971520 = 0.5. Processed bytes run on through both stages, copied
  // bytes stop at 20971520.
  const std::vector<Step> expected{
      // D1: three pieces of 4, 4 and 2 MiB
      {copying, kClip, 0, 0, 0, "copy", 0.0},
      {copying, kClip, 0, 4194304, 4194304, "copy", 0.2},
      {copying, kClip, 0, 8388608, 8388608, "copy", 0.4},
      {copying, kClip, 0, 10485760, 10485760, "copy", 0.5},
      {written, kClip, 1, 10485760, 10485760, "copy", 0.5},
      // D2
      {copying, kClip, 1, 10485760, 10485760, "copy", 0.5},
      {copying, kClip, 1, 14680064, 14680064, "copy", 0.7},
      {copying, kClip, 1, 18874368, 18874368, "copy", 0.9},
      {copying, kClip, 1, 20971520, 20971520, "copy", 1.0},
      {written, kClip, 2, 20971520, 20971520, "copy", 1.0},
      // phase 2: the second checksum comes from the cache, the phase text stays
      {reading, kClip, 0, 20971520, 20971520, "verify", 0.0},
      {finalCheck, kClip, 0, 20971520, 20971520, "verify", 0.0},
      {done, kClip, 1, 31457280, 20971520, "verify", 0.5},
      {reading, kClip, 1, 31457280, 20971520, "verify", 0.5},
      {finalCheck, kClip, 1, 31457280, 20971520, "verify", 0.5},
      {done, kClip, 2, 41943040, 20971520, "verify", 1.0},
      // phase 3
      {targetCheck, "A001.MOV", 2, 41943040, 20971520, "verify", 1.0},
      {targetCheck, "A001.MOV", 2, 41943040, 20971520, "verify", 1.0},
      {sourceCheck, "", 2, 41943040, 20971520, "verify", 1.0},
      {finished, "", 2, 41943040, 20971520, "verify", 1.0},
  };
  // Compares the lists as a whole, so a snapshot too many, one missing or two swapped fails just
  // as a wrong number does.
  EXPECT_EQ(log.steps(), expected);
  for (const auto& snapshot : log.progress) {
    EXPECT_EQ(snapshot.totalFiles, 2);
    // Two copies and two proofs of 10485760 bytes each; the total is fixed from the first snapshot
    // on and does not grow when verification starts.
    EXPECT_EQ(snapshot.totalBytes, 41943040);
  }

  const std::string sha = StorrowEngine::sha256(card / kClip);
  ASSERT_EQ(log.records.size(), 2u);
  // The records handed out one by one during the run and those in the final report must be the
  // same, in the same order.
  EXPECT_EQ(report.records, log.records);
  EXPECT_EQ(report.status, CopyStatus::completed);
  EXPECT_TRUE(report.selectedScopeVerified());
  const fs::path targets[] = {disk1 / "视频/A001.MOV", disk2 / "视频/A001.MOV"};
  // Records follow the order of the destinations, so index 0 is the copy on disk1 and index 1 the
  // one on disk2.
  for (std::size_t i = 0; i < 2; ++i) {
    const CopyRecord& record = log.records[i];
    EXPECT_EQ(record.source, (card / kClip).string());
    EXPECT_EQ(record.destination, targets[i].string());
    EXPECT_EQ(record.bytes, kClipSize);
    EXPECT_EQ(record.action, CopyAction::copied);
    EXPECT_EQ(record.sha256, sha);
    EXPECT_EQ(record.checksum, sha);
    EXPECT_EQ(record.checksumAlgorithm, VerificationMode::sha256);
    EXPECT_EQ(record.verification, VerificationMode::sha256);
    EXPECT_EQ(record.publishingMethod, PublishingMethod::atomicExclusiveRename);
    EXPECT_FALSE(record.readSource);
    EXPECT_TRUE(sameBytes(targets[i], card / kClip));
  }
  EXPECT_TRUE(partialsBelow(dir.path()).empty());

  // The source is read three times (two copies, one checksum), each target once, by its proof.
  EXPECT_EQ(bytesRead.at((card / kClip).string()), 3 * kClipSize);
  EXPECT_EQ(bytesRead.at(targets[0].string()), kClipSize);
  EXPECT_EQ(bytesRead.at(targets[1].string()), kClipSize);
}

TEST_F(PipelineProgress, QuickModeComparesSizesOnly) {
  TracingFileSystem tracing;
  engine::ScopedFileSystem scoped(tracing);
  CopyConfiguration quick = configuration();
  quick.verify = VerificationMode::quick;
  RunLog log;
  runJob(quick, log);

  const std::string copying = str(texts::phaseCopying), written = str(texts::phaseWrittenAwaitingVerify),
                    finalCheck = str(texts::phaseFinalTargetCheck), done = str(texts::phaseFileDone),
                    targetCheck = str(texts::phaseTargetStateCheck), sourceCheck = str(texts::phaseFinalSourceCheck),
                    finished = str(texts::phaseFinished);
  // Processed bytes stand at 20971520 through the whole size check, so its fraction can only move
  // with the files done: 1 of 2 gives 0.5, 2 of 2 gives 1.0.
  const std::vector<Step> expected{
      {copying, kClip, 0, 0, 0, "copy", 0.0},
      {copying, kClip, 0, 4194304, 4194304, "copy", 0.2},
      {copying, kClip, 0, 8388608, 8388608, "copy", 0.4},
      {copying, kClip, 0, 10485760, 10485760, "copy", 0.5},
      {written, kClip, 1, 10485760, 10485760, "copy", 0.5},
      {copying, kClip, 1, 10485760, 10485760, "copy", 0.5},
      {copying, kClip, 1, 14680064, 14680064, "copy", 0.7},
      {copying, kClip, 1, 18874368, 18874368, "copy", 0.9},
      {copying, kClip, 1, 20971520, 20971520, "copy", 1.0},
      {written, kClip, 2, 20971520, 20971520, "copy", 1.0},
      // no checksum phase; the verification pass adds nothing to processed
      {finalCheck, kClip, 0, 20971520, 20971520, "size", 0.0},
      {done, kClip, 1, 20971520, 20971520, "size", 0.5},
      {finalCheck, kClip, 1, 20971520, 20971520, "size", 0.5},
      {done, kClip, 2, 20971520, 20971520, "size", 1.0},
      {targetCheck, "A001.MOV", 2, 20971520, 20971520, "size", 1.0},
      {targetCheck, "A001.MOV", 2, 20971520, 20971520, "size", 1.0},
      {sourceCheck, "", 2, 20971520, 20971520, "size", 1.0},
      {finished, "", 2, 20971520, 20971520, "size", 1.0},
  };
  EXPECT_EQ(log.steps(), expected);
  // Only the two copies count here, half the total of the SHA-256 job, since no bytes are read
  // back for a proof.
  for (const auto& snapshot : log.progress) EXPECT_EQ(snapshot.totalBytes, 20971520);

  ASSERT_EQ(log.records.size(), 2u);
  for (const CopyRecord& record : log.records) {
    EXPECT_EQ(record.action, CopyAction::copied);
    EXPECT_EQ(record.verification, VerificationMode::quick);
    // Without a checksum the value and its algorithm both stay empty; the mode is still told by
    // the verification field.
    EXPECT_FALSE(record.sha256);
    EXPECT_FALSE(record.checksum);
    EXPECT_FALSE(record.checksumAlgorithm);
  }
  // Nothing but the two copies reads the source, and no target is read at all.
  EXPECT_EQ(tracing.bytesReadFrom(card / kClip), 2 * kClipSize);
  EXPECT_EQ(tracing.bytesReadFrom(disk1 / "视频/A001.MOV"), 0);
}

// Stands outside the fixture, whose set-up would put a 10 MiB clip on the card and make the byte
// totals more than zero.
TEST(PipelineEmptyFiles, JobOfEmptyFilesEndsAtFullFraction) {
  TestSupport::TempDir dir;
  TestSupport::writeFile(dir / "CARD/A.MOV", "");
  TestSupport::writeFile(dir / "CARD/B.MOV", "");
  fs::create_directories(dir / "D1");
  CopyConfiguration whole;
  whole.source = dir / "CARD";
  whole.destinations = {dir / "D1"};
  whole.verify = VerificationMode::sha256;
  RunLog log;
  runJob(whole, log);

  const std::string copying = str(texts::phaseCopying), written = str(texts::phaseWrittenAwaitingVerify),
                    reading = str(texts::phaseVerifyReadingSource), finalCheck = str(texts::phaseFinalTargetCheck),
                    done = str(texts::phaseFileDone), targetCheck = str(texts::phaseTargetStateCheck),
                    sourceCheck = str(texts::phaseFinalSourceCheck), finished = str(texts::phaseFinished);
  // With zero bytes in total there is nothing to divide by, so the fraction stays 0.0 even when 2
  // of 2 files are done, and only the finished snapshot brings it to 1.0. Each file still passes
  // through every phase.
  const std::vector<Step> expected{
      {copying, "A.MOV", 0, 0, 0, "copy", 0.0},  // once, no piece
      {written, "A.MOV", 1, 0, 0, "copy", 0.0},       {copying, "B.MOV", 1, 0, 0, "copy", 0.0},
      {written, "B.MOV", 2, 0, 0, "copy", 0.0},       {reading, "A.MOV", 0, 0, 0, "verify", 0.0},
      {finalCheck, "A.MOV", 0, 0, 0, "verify", 0.0},  {done, "A.MOV", 1, 0, 0, "verify", 0.0},
      {reading, "B.MOV", 1, 0, 0, "verify", 0.0},     {finalCheck, "B.MOV", 1, 0, 0, "verify", 0.0},
      {done, "B.MOV", 2, 0, 0, "verify", 0.0},        {targetCheck, "A.MOV", 2, 0, 0, "verify", 0.0},
      {targetCheck, "B.MOV", 2, 0, 0, "verify", 0.0}, {sourceCheck, "", 2, 0, 0, "verify", 0.0},
      {finished, "", 2, 0, 0, "verify", 1.0},
  };
  EXPECT_EQ(log.steps(), expected);
  ASSERT_EQ(log.records.size(), 2u);
  // The SHA-256 of no bytes at all: an empty file gets a real checksum in its record, not an empty
  // field.
  EXPECT_EQ(log.records[0].checksum, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_TRUE(fs::exists(dir / "D1/A.MOV"));
  EXPECT_EQ(fs::file_size(dir / "D1/B.MOV"), 0u);
}

TEST_F(PipelineProgress, CallbacksRunOnTheCallersThreadOneAtATime) {
  std::thread::id caller;
  std::vector<std::thread::id> seen;
  // inside counts callbacks entered and not yet left. One that starts while another still runs
  // finds it above 0 and is counted as overlapping.
  int inside = 0, overlapping = 0;
  auto enter = [&] {
    seen.push_back(std::this_thread::get_id());
    if (inside++ > 0) ++overlapping;
  };
  // The job runs on a thread of its own, so callbacks made on the test's main thread would be told
  // apart from callbacks on the caller's.
  std::thread worker([&] {
    caller = std::this_thread::get_id();
    CopyControl control;
    StorrowEngine::run(
        configuration(), control,
        [&](const CopyRecord&) {
          enter();
          --inside;
        },
        [&](const CopyProgress&) {
          enter();
          --inside;
        });
  });
  // The join comes before the checks because the worker writes caller, seen and both counters.
  worker.join();
  // Without any callback the loop below would pass with nothing compared.
  ASSERT_FALSE(seen.empty());
  for (const auto& id : seen) EXPECT_EQ(id, caller);
  EXPECT_EQ(overlapping, 0);
}

// Promises of the Linux build: a proof reads the medium, not pages the job itself left in the
// cache. The temporary's pages are dropped once it is synchronised, the source's before its
// checksum is read.
TEST_F(PipelineProgress, ProofsReadTheMediumNotTheCache) {
  TracingFileSystem tracing;
  engine::ScopedFileSystem scoped(tracing);
  // One disk means one copy of the clip, so there is a single temporary to look for in the events.
  CopyConfiguration one = configuration({disk1});
  RunLog log;
  runJob(one, log);

  const std::string source = (card / kClip).string();
  std::string temporary;
  // The temporary's name is not known beforehand, so it is taken from its fsync event by cutting
  // the six characters of "fsync ". Syncs of paths without the ".Fennoway-" mark are passed over.
  for (const std::string& event : tracing.events)
    if (event.starts_with("fsync ") && event.find(".Fennoway-") != std::string::npos) temporary = event.substr(6);
  ASSERT_FALSE(temporary.empty());
  // Gives the position of the first such event, or the number of events if there is none.
  const auto at = [&](const std::string& event) {
    return std::find(tracing.events.begin(), tracing.events.end(), event) - tracing.events.begin();
  };
  const auto end = static_cast<std::ptrdiff_t>(tracing.events.size());
  EXPECT_LT(at("fsync " + temporary), at("drop " + temporary));
  // A missing drop would be placed at the end and still come after the fsync, so the order alone
  // proves little; being below end shows that it took place.
  EXPECT_LT(at("drop " + temporary), end);
  EXPECT_LT(at("drop " + source), end) << "the source's checksum read starts from the device";
  EXPECT_LT(at("drop " + (disk1 / "视频/A001.MOV").string()), end) << "so does the target's proof";
}

}  // namespace
