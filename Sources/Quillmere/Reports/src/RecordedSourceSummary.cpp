#include <set>
#include <string>

#include "Reports/ReportExporter.h"
#include "Reports/StoredReport.h"

namespace Quillmere::ReportExporter {

std::optional<SourceSummary> recordedSourceSummary(const std::filesystem::path& path) noexcept {
  namespace json = StorrowCore::json;
  try {
    // Every row is decoded, also those of a source already counted: one bad row fails all.
    // Only the distinct source paths are kept, never the rows.
    SourceSummary summary;
    bool overflow = false;
    std::set<std::string> seen;
    auto document = streamStoredReport(path, [&](const StorrowCore::Json& row) {
      json::requireObject(row, "record");
      std::string source = json::requireString(row, "source");
      std::int64_t bytes = json::requireInt64(row, "bytes");
      if (!seen.insert(std::move(source)).second) return;
      ++summary.count;
      overflow = overflow || __builtin_add_overflow(summary.bytes, bytes, &summary.bytes);
    });
    if (!document || overflow) return std::nullopt;
    const StorrowCore::Json& report =
        json::requireObject(json::require(json::requireObject(*document, "document"), "report"), "report");
    if (!json::require(report, "records").is_array()) return std::nullopt;
    return summary;
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace Quillmere::ReportExporter
