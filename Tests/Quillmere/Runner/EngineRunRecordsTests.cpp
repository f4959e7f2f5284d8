// The records of the worker's run of a job: those delivered before the engine threw reach the
// report of the failed run, and what the report of a completed run borrows from the engine's
// records goes back to them.
#include <gtest/gtest.h>

#include <stdexcept>

#include "RecordShapes.h"
#include "Runner/EngineRun.h"

using namespace Quillmere;
using RecordShapes::everyRecordShape;
using StorrowCore::CopyRecord;

// The report set of a run sees the rows of every record the engine reported or, when it threw,
// delivered; a completed run's records reach the window unchanged, also when the set fails.
TEST(EngineRunRecords, TheReportSeesEveryRecordAndTheWindowGetsTheEnginesBack) {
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
