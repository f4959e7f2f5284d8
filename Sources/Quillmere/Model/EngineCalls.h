// The calls the model makes into the engine, the report reader and device recognition, held as
// functions so the model is wired once (defaultEngineCalls()) and tests can hold a scan at a
// gate. Every function may be called from any thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "QuillmereDevices/DeviceRecognition.h"
#include "Reports/ReportTypes.h"
#include "StorrowCore/CopyConfiguration.h"
#include "StorrowCore/CopyControl.h"
#include "StorrowCore/CopyTypes.h"
#include "StorrowCore/Date.h"
#include "StorrowCore/Enumerations.h"
#include "StorrowCore/ScanTypes.h"

namespace Quillmere {

// What a report.json says about its source files: distinct files and their bytes.
struct RecordedSourceSummary {
  std::int64_t count = 0;
  std::int64_t bytes = 0;
};

struct EngineCalls {
  // StorrowEngine::scan. Throws StorrowError (cancelled once the control is).
  std::function<StorrowCore::ScanResult(const std::filesystem::path& source, bool mediaOnly,
                                        const std::optional<StorrowCore::ScanOptions>& options,
                                        StorrowCore::CopyControl& control)>
      scan;
  // StorrowEngine::checksum: lower-case hex. Throws StorrowError (quick mode refused; cancelled
  // once the control is).
  std::function<std::string(const std::filesystem::path& file, StorrowCore::VerificationMode mode,
                            StorrowCore::CopyControl& control)>
      checksum;
  // StorrowTemplate::folder. Throws StorrowError.
  std::function<std::string(const std::string& templateText, std::map<std::string, std::string> values,
                            const std::filesystem::path& source, StorrowCore::Date date)>
      renderFolder;
  // The Finder order of two names (negative, zero, positive).
  std::function<int(std::string_view a, std::string_view b)> finderCompare;
  // ReportExporter::recordedSourceSummary: nothing when the report cannot be read.
  std::function<std::optional<RecordedSourceSummary>(const std::filesystem::path& reportJson)> recordedSourceSummary;
  // DeviceDetector::detect: the devices that wrote a source, from all its relative paths and a
  // few sampled files; returns early with what it has once a stop is requested. Never throws.
  std::function<DeviceRecognition(const std::filesystem::path& source, const std::vector<std::string>& paths,
                                  std::stop_token stop)>
      detectDevices;
  // StorrowEngine::run: one whole job on the caller's thread, both callbacks on that thread.
  // Throws StorrowError (cancelled after the control is) or a file-system error.
  std::function<StorrowCore::CopyReport(const StorrowCore::CopyConfiguration& configuration,
                                        StorrowCore::CopyControl& control,
                                        const std::function<void(const StorrowCore::CopyRecord&)>& onRecord,
                                        const std::function<void(const StorrowCore::CopyProgress&)>& progress)>
      run;
  // ReportExporter::write: the job's report set; gives the path of its report.json. Throws.
  std::function<std::filesystem::path(const ReportInput& input, const std::filesystem::path& reportsDirectory)>
      writeReport;
};

}  // namespace Quillmere
