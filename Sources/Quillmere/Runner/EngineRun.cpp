#include "Runner/EngineRun.h"

#include <malloc.h>

#include <algorithm>
#include <utility>
#include <variant>
#include <vector>

#include "Runner/RunnerTexts.h"
#include "StorrowCore/DeliveredRecords.h"

namespace Quillmere {
namespace {

// How many files of the source an active filter leaves out, counted before the copy while the
// source is there; the report names them. Not counted when the source cannot be scanned.
std::optional<std::int64_t> filteredOutFiles(const StorrowCore::CopyConfiguration& configuration,
                                             StorrowCore::CopyControl& control, const EngineCalls& engine) {
  if (!configuration.filter || !configuration.filter->isActive() || !engine.scan) return std::nullopt;
  try {
    // One scan with the filter counts what it leaves out as it goes.
    return engine.scan(configuration.source, configuration.mediaOnly, configuration.filter, control).filteredOut;
  } catch (...) {
    return std::nullopt;  // a cancel ends the engine run at its first check
  }
}

}  // namespace

EngineRunOutcome runEngineJob(const EngineRunInput& input, StorrowCore::CopyControl& control, const EngineCalls& engine,
                              const std::function<std::chrono::steady_clock::time_point()>& steadyNow,
                              const std::function<StorrowCore::Date()>& now,
                              const std::function<void(const ProgressReading&)>& publish) {
  const QueueJob& job = input.job;
  // The header names what the engine was given, not the queue record's copy of it.
  ReportRun run = reportRunOf(job.configuration, job.historyID, now());
  ProgressMeter meter;
  EngineRunOutcome outcome{RunFailure{}, std::nullopt, std::nullopt, std::nullopt};
  // Only a run that throws reports these; its engine holds its own copy of each meanwhile.
  StorrowCore::DeliveredRecords delivered;
  if (input.missingPath) {
    outcome.ending = RunFailure{now(), false, *input.missingPath + "：" + RunnerTexts::volumeNotMounted};
  } else {
    run.filteredOutFiles = filteredOutFiles(job.configuration, control, engine);
    try {
      outcome.ending = engine.run(
          job.configuration, control, [&](const StorrowCore::CopyRecord& record) { delivered.add(record); },
          [&](const StorrowCore::CopyProgress& progress) {
            if (auto reading = meter.accept(progress, steadyNow())) publish(*reading);
          });
    } catch (const std::exception& error) {
      outcome.ending = RunFailure::fromError(error, now());
    } catch (...) {
      outcome.ending = RunFailure{now(), false, "unknown error"};
    }
    // The engine's report holds every delivered record.
    if (std::holds_alternative<StorrowCore::CopyReport>(outcome.ending)) delivered = {};
  }
  run.expectedFileCopies = meter.expectedFileCopies();
  run.ending = std::move(outcome.ending);
  // The report set of a large job takes a while after the engine's last snapshot.
  if (auto reading = meter.reportStage()) publish(*reading);
  try {
    // What the engine's run freed goes back to the system before the report set adds its fonts
    // and pages; the allocator would keep it.
    const auto writeReport = [&](const ReportInput& reportInput) {
      malloc_trim(0);
      outcome.reportPath = engine.writeReport(reportInput, input.reportsDirectory).string();
    };
    if (std::holds_alternative<RunFailure>(run.ending)) {
      // A failed run has only its delivered records, wanted by nothing after its report.
      run.deliveredRecords = delivered.take();
      writeReport(makeReportInput(std::move(run)));
    } else {
      // The engine's report goes on to the window with its records: the report set borrows
      // their texts instead of holding a second copy of them.
      const LentReportInput lent(run);
      writeReport(lent.input());
    }
  } catch (const std::exception& error) {
    outcome.reportError = error.what();
  }
  outcome.ending = std::move(run.ending);
  if (outcome.reportPath && engine.recordedSourceSummary)
    outcome.recordedSummary = engine.recordedSourceSummary(*outcome.reportPath);
  return outcome;
}

}  // namespace Quillmere
