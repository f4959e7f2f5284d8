// One engine run of a queued job, as the worker performs it: the engine call with its records
// and throttled progress, then the job's report set. Worker thread; touches no model state.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "Model/EngineCalls.h"
#include "Model/QueueJob.h"
#include "Reports/ReportInputBuilder.h"
#include "Runner/ProgressMeter.h"
#include "StorrowCore/CopyControl.h"

namespace Quillmere {

struct EngineRunOutcome {
  std::variant<StorrowCore::CopyReport, RunFailure> ending;
  std::optional<std::string> reportPath;   // the written report.json
  std::optional<std::string> reportError;  // why the report set could not be written
  // What the written report says of its source files, read back here, off the main thread.
  std::optional<RecordedSourceSummary> recordedSummary;
};

struct EngineRunInput {
  QueueJob job;
  std::filesystem::path reportsDirectory;
  // A path of the job whose volume is not mounted: the engine is not called (it would write
  // into the empty mount folder on the system disk) and the run fails with "path：reason".
  std::optional<std::string> missingPath;
};

EngineRunOutcome runEngineJob(const EngineRunInput& input, StorrowCore::CopyControl& control, const EngineCalls& engine,
                              const std::function<std::chrono::steady_clock::time_point()>& steadyNow,
                              const std::function<StorrowCore::Date()>& now,
                              const std::function<void(const ProgressReading&)>& publish);

}  // namespace Quillmere
