#include "Model/DefaultEngineCalls.h"

#include "QuillmereDevices/DeviceDetector.h"
#include "Reports/ReportExporter.h"
#include "StorrowCore/FinderOrder.h"
#include "StorrowCore/StorrowEngine.h"
#include "StorrowCore/StorrowTemplate.h"

namespace Quillmere {

EngineCalls defaultEngineCalls() {
  EngineCalls calls;
  calls.scan = &StorrowCore::StorrowEngine::scan;
  calls.checksum = &StorrowCore::StorrowEngine::checksum;
  calls.renderFolder = &StorrowCore::StorrowTemplate::folder;
  calls.finderCompare = &StorrowCore::finderCompare;
  calls.recordedSourceSummary = [](const std::filesystem::path& report) -> std::optional<RecordedSourceSummary> {
    // The reader opens the path without following links and only as a regular file of
    // bounded size: the path comes from history.json, not from the program itself.
    auto summary = ReportExporter::recordedSourceSummary(report);
    if (!summary) return std::nullopt;
    return RecordedSourceSummary{summary->count, summary->bytes};
  };
  calls.detectDevices = &DeviceDetector::detect;
  calls.run = [](const StorrowCore::CopyConfiguration& configuration, StorrowCore::CopyControl& control,
                 const std::function<void(const StorrowCore::CopyRecord&)>& onRecord,
                 const std::function<void(const StorrowCore::CopyProgress&)>& progress) {
    return StorrowCore::StorrowEngine::run(configuration, control, onRecord, progress);
  };
  calls.writeReport = [](const ReportInput& input, const std::filesystem::path& reportsDirectory) {
    return ReportExporter::write(input, reportsDirectory).json;
  };
  return calls;
}

}  // namespace Quillmere
