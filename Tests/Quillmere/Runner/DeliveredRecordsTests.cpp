// The delivered records a failed run reports: kept compactly while the engine runs, given back
// as they came, and what the worker's report of a run borrows from the engine's records.
#include <gtest/gtest.h>

#include <stdexcept>

#include "Runner/DeliveredRecords.h"
#include "Runner/EngineRun.h"

using namespace Quillmere;
using StorrowCore::CopyAction;
using StorrowCore::CopyRecord;
using StorrowCore::PublishingMethod;
using StorrowCore::VerificationMode;

namespace {

CopyRecord keptRecord(std::string source, std::string destination, CopyAction action, VerificationMode verification) {
  CopyRecord r;
  r.source = std::move(source);
  r.destination = std::move(destination);
  r.bytes = 4096;
  r.action = action;
  r.verification = verification;
  return r;
}

// One record of every shape the engine delivers, and a few it might.
std::vector<CopyRecord> everyRecordShape() {
  const std::string sha(64, 'a'), other(64, 'B');
  CopyRecord copied =
      keptRecord("/card/DCIM/A.JPG", "/d1/job/DCIM/A.JPG", CopyAction::copied, VerificationMode::sha256);
  copied.sha256 = sha;
  copied.checksum = sha;
  copied.checksumAlgorithm = VerificationMode::sha256;
  copied.publishingMethod = PublishingMethod::atomicExclusiveRename;
  CopyRecord differing = copied;  // a checksum that is not the SHA-256
  differing.checksum = other;
  CopyRecord md5 = keptRecord("/card/B.MP4", "/d2/job/B.MP4", CopyAction::copied, VerificationMode::md5);
  md5.checksum = std::string(32, 'c');
  md5.checksumAlgorithm = VerificationMode::md5;
  md5.readSource = "/d1/job/B.MP4";
  CopyRecord skipped = keptRecord("/card/C.XML", "/d1/job/C.XML", CopyAction::skipped, VerificationMode::sha256);
  skipped.sha256 = other;
  skipped.publishingMethod = PublishingMethod::existingSha256Verified;
  CopyRecord conflict = keptRecord("/card/D", "/d1/job/D", CopyAction::skippedConflict, VerificationMode::quick);
  conflict.publishingMethod = PublishingMethod::conflictSkippedUnverified;
  CopyRecord emptyTexts = keptRecord("", "", CopyAction::copied, VerificationMode::blake3);
  emptyTexts.sha256 = "";
  emptyTexts.checksum = "";
  emptyTexts.readSource = "";
  // Longer than a block of the kept texts.
  CopyRecord long_ = keptRecord("/card/" + std::string(3 << 20, 'x'), "/d1/卡/" + std::string(200, 'y'),
                                CopyAction::copied, VerificationMode::xxh64);
  long_.checksum = std::string(16, 'f');
  return {copied, differing, md5, skipped, conflict, emptyTexts, long_, copied};
}

}  // namespace

TEST(DeliveredRecords, GivesBackEveryRecordAsItCameInOrder) {
  const std::vector<CopyRecord> shapes = everyRecordShape();
  struct Case {
    const char* name;
    std::vector<CopyRecord> records;
  };
  std::vector<CopyRecord> many;  // the texts of many records fill several blocks
  for (int i = 0; i < 30000; ++i) {
    CopyRecord r = shapes[static_cast<std::size_t>(i) % 6];
    r.source += "/" + std::to_string(i);
    r.bytes = i;
    many.push_back(std::move(r));
  }
  const Case cases[] = {{"none", {}}, {"every shape", shapes}, {"many", many}};
  for (const auto& c : cases) {
    DeliveredRecords delivered;
    delivered.reserve(4);
    for (const auto& record : c.records) delivered.add(record);
    EXPECT_EQ(delivered.size(), c.records.size()) << c.name;
    EXPECT_EQ(delivered.take(), c.records) << c.name;
    EXPECT_EQ(delivered.size(), 0u) << c.name;
    // Taken, the list starts again empty.
    delivered.add(shapes[2]);
    EXPECT_EQ(delivered.take(), std::vector<CopyRecord>{shapes[2]}) << c.name;
  }
}

// The report set of a run sees the rows of every record the engine reported or, when it threw,
// delivered; a completed run's records reach the window unchanged, also when the set fails.
TEST(DeliveredRecords, TheReportSeesEveryRecordAndTheWindowGetsTheEnginesBack) {
  const std::vector<CopyRecord> records = everyRecordShape();
  ReportRun expectedRun;
  expectedRun.ending = StorrowCore::CopyReport{};
  std::get<StorrowCore::CopyReport>(expectedRun.ending).records = records;
  const std::vector<ReportFileInput> expectedRows = makeReportInput(expectedRun).records;

  struct Case {
    const char* name;
    bool engineThrows;
    bool reportThrows;
  };
  const Case cases[] = {
      {"completed", false, false},
      {"completed, report set failed", false, true},
      {"engine failed", true, false},
  };
  for (const auto& c : cases) {
    EngineCalls engine;
    engine.run = [&](const StorrowCore::CopyConfiguration&, StorrowCore::CopyControl&,
                     const std::function<void(const CopyRecord&)>& onRecord,
                     const std::function<void(const StorrowCore::CopyProgress&)>&) {
      for (const auto& record : records) onRecord(record);
      if (c.engineThrows) throw std::runtime_error("/d1：No space left on device");
      StorrowCore::CopyReport report;
      report.records = records;
      return report;
    };
    std::vector<ReportFileInput> rows;
    engine.writeReport = [&](const ReportInput& input, const std::filesystem::path&) -> std::filesystem::path {
      rows = input.records;
      if (c.reportThrows) throw std::runtime_error("report set not written");
      return "/state/Reports/job/report.json";
    };
    EngineRunInput input;
    input.job.historyID = "3C1F7E2A-9B4D-4E6F-8A1B-2C3D4E5F6A7B";
    StorrowCore::CopyControl control;
    EngineRunOutcome outcome = runEngineJob(
        input, control, engine, [] { return std::chrono::steady_clock::now(); },
        [] { return std::chrono::system_clock::now(); }, [](const ProgressReading&) {});

    EXPECT_EQ(rows, expectedRows) << c.name;
    EXPECT_EQ(outcome.reportPath.has_value(), !c.reportThrows) << c.name;
    if (c.engineThrows) {
      EXPECT_TRUE(std::holds_alternative<RunFailure>(outcome.ending)) << c.name;
    } else {
      const auto* report = std::get_if<StorrowCore::CopyReport>(&outcome.ending);
      ASSERT_NE(report, nullptr) << c.name;
      EXPECT_EQ(report->records, records) << c.name;
    }
  }
}
