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
#include "StorrowCore/CopyControl.h"
#include "StorrowCore/Date.h"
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
};

}  // namespace Quillmere
