#include <set>
#include <string>

#include "ReportFileSystem.h"
#include "Reports/ReportExporter.h"
#include "StorrowCore/JsonCoding.h"

namespace Quillmere::ReportExporter {
namespace {

// The path comes from history.json; a report larger than this is not one the writer made.
constexpr std::uint64_t kMaxReportBytes = 64ull * 1024 * 1024;

}  // namespace

std::optional<SourceSummary> recordedSourceSummary(const std::filesystem::path& path) noexcept {
  namespace json = StorrowCore::json;
  auto text = ReportFileSystem::readRegularFile(path, kMaxReportBytes);
  if (!text) return std::nullopt;
  try {
    const StorrowCore::Json document = json::parse(*text);
    const StorrowCore::Json& report = json::requireObject(json::require(json::requireObject(document, "document"),
                                                                        "report"),
                                                          "report");
    const StorrowCore::Json& records = json::require(report, "records");
    if (!records.is_array()) return std::nullopt;
    // Every row is decoded, also those of a source already counted: one bad row fails all.
    SourceSummary summary;
    std::set<std::string> seen;
    for (const auto& row : records) {
      json::requireObject(row, "record");
      std::string source = json::requireString(row, "source");
      std::int64_t bytes = json::requireInt64(row, "bytes");
      if (!seen.insert(std::move(source)).second) continue;
      ++summary.count;
      if (__builtin_add_overflow(summary.bytes, bytes, &summary.bytes)) return std::nullopt;
    }
    return summary;
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace Quillmere::ReportExporter
