// The lines of the human-readable report, shared by report.txt and report.pdf: the job's
// summary, its counters, the two notes, one block per row and the relay block of a dual-disk
// job. Pure; any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Reports/ReportTypes.h"

namespace Quillmere {

struct ReportLineCounts {
  std::int64_t copied = 0;
  std::int64_t skipped = 0;
  std::int64_t conflicts = 0;
  std::int64_t verified = 0;            // 0 unless the job completed
  std::optional<std::int64_t> missing;  // uncompleted copies, when the planned number is known
  std::int64_t mhlIncluded = 0;
};

// Receives the lines one by one, in order; the first is the title.
using ReportLineSink = std::function<void(const std::string& line)>;

// Hands every line of the report to `line`, so that neither file needs them all at once.
void emitReportLines(const ReportInput& input, const ReportLineCounts& counts, const ReportLineSink& line);
// The same lines in a list.
std::vector<std::string> reportLines(const ReportInput& input, const ReportLineCounts& counts);

// report.txt: the lines joined with line feeds and one final line feed.
std::string reportText(const std::vector<std::string>& lines);

}  // namespace Quillmere
