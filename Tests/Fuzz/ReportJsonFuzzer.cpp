// report.json is read back from the state folder, where anything may have been written: by an
// older version, a crash or a person. The summary reader must answer or decline, never fail;
// the report types' decoder must refuse with JsonDecodeError only; and what the writer makes
// of a decoded report must read back to the same summary.
//
// Input: the content of one report.json.
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "ReportDocument.h"
#include "Reports/ReportExporter.h"
#include "Reports/ReportJson.h"
#include "StorrowCore/JsonCoding.h"

using namespace Quillmere;
namespace json = StorrowCore::json;

namespace {

// One scratch file per fuzzing process, removed when the process ends normally.
class ScratchFile {
 public:
  ScratchFile() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarnwick-fuzz-report-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    folder_ = pattern;
    path_ = folder_ / "report.json";
  }
  ~ScratchFile() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  // A new file each time: ext4 flushes a file that was truncated and rewritten when it is
  // closed, which would make every run wait on the disk.
  const std::filesystem::path& write(std::string_view content) const {
    std::filesystem::remove(path_);
    std::ofstream out(path_, std::ios::binary);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    out.close();
    if (!out) std::abort();
    return path_;
  }

 private:
  std::filesystem::path folder_;
  std::filesystem::path path_;
};

// Whether some object of the JSON text names a key twice. The stored-report reader refuses
// such a file (the writer never makes one), where a whole-document parse keeps the last value.
bool repeatsAKey(std::string_view text) {
  std::vector<std::set<std::string>> open;
  bool repeated = false;
  try {
    [[maybe_unused]] const auto document =
        nlohmann::json::parse(text, [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
          using Event = nlohmann::json::parse_event_t;
          if (event == Event::object_start) open.emplace_back();
          if (event == Event::object_end && !open.empty()) open.pop_back();
          if (event == Event::key && !open.empty() && !open.back().insert(parsed.get<std::string>()).second)
            repeated = true;
          return true;
        });
  } catch (const nlohmann::json::exception&) {
  }
  return repeated;
}

// The summary as the reader promises it: distinct sources, the bytes of each one's first row,
// nothing when the total leaves the 64-bit range.
std::optional<SourceSummary> expectedSummary(const ReportInput& input) {
  SourceSummary summary;
  std::set<std::string> seen;
  for (const auto& row : input.records) {
    if (!seen.insert(std::string(row.source)).second) continue;
    ++summary.count;
    if (__builtin_add_overflow(summary.bytes, row.bytes, &summary.bytes)) return std::nullopt;
  }
  return summary;
}

// The date as report.json keeps it: whole seconds, rounded toward the past, and still inside
// the range of a Date (the earliest one has no whole second of its own inside the range).
StorrowCore::Date wholeSeconds(StorrowCore::Date date) {
  const std::int64_t nanoseconds = date.time_since_epoch().count();
  std::int64_t seconds = nanoseconds / 1'000'000'000;
  if (nanoseconds % 1'000'000'000 < 0) --seconds;
  const __int128 floored = static_cast<__int128>(seconds) * 1'000'000'000;
  if (floored < std::numeric_limits<std::int64_t>::min()) return StorrowCore::Date::min();
  return StorrowCore::Date(std::chrono::nanoseconds(static_cast<std::int64_t>(floored)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const ScratchFile scratch;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<SourceSummary> summary = ReportExporter::recordedSourceSummary(scratch.write(text));
  if (summary) fuzz::require(summary->count >= 0, "a summary counts no fewer than zero files");

  ReportInput input;
  try {
    const StorrowCore::Json document = json::parse(text);
    input = reportInputFromJson(json::require(json::requireObject(document, "document"), "report"));
  } catch (const StorrowCore::JsonDecodeError&) {
    return 0;
  }
  if (repeatsAKey(text)) {
    fuzz::require(!summary, "a report that repeats a key is refused", text);
    return 0;
  }
  // A report whose rows all decode is one the summary reader must be able to count.
  fuzz::require(summary == expectedSummary(input), "the summary counts what the report holds", text);

  // The stored form keeps dates to the second and everything else unchanged.
  const std::string encoded = toJson(input).dump();
  ReportInput again;
  try {
    again = reportInputFromJson(json::parse(encoded));
  } catch (const StorrowCore::JsonDecodeError& error) {
    fuzz::require(false, "an encoded report decodes", error.what());
  }
  ReportInput expected = input;
  expected.startedAt = wholeSeconds(input.startedAt);
  expected.finishedAt = wholeSeconds(input.finishedAt);
  fuzz::require(again == expected, "decode(encode(report)) == report, dates to the second", encoded);

  // What the writer would store reads back to the same summary.
  const std::string written = encodeReportJson(makeReportDocument(input, 0));
  fuzz::require(ReportExporter::recordedSourceSummary(scratch.write(written)) == summary,
                "a written report reads back to the same summary", written);
  return 0;
}
