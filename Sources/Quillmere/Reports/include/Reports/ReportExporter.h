// The report writer and the report summary reader. `write` turns one finished, failed or
// cancelled job into its report folder; `recordedSourceSummary` reads a stored report.json
// back into a file count and byte total. Stateless; both may run on any thread (the job runner
// writes on its worker thread); two writers must not share one job's folder at a time.
#pragma once

#include <filesystem>
#include <optional>

#include "Reports/ReportTypes.h"

namespace Quillmere::ReportExporter {

// Writes, into reportsDirectory / input.id (created with its parents), in this order:
// report.json, report.txt, the checksum manifest (then removes manifests of other names),
// transfer.log, verified.mhl when an entry qualifies (else removes an old one), report.pdf.
// Every file but report.pdf is replaced atomically. report.pdf is drawn while the others are
// written, on threads of its own, but its file is made only after them.
// Throws ReportExporterError invalidTaskIdentifier for an empty, "." or ".." identifier or one
// holding "/", "\" or NUL (nothing is created); FileSystemError for a folder, listing, removal
// or write that fails; ReportExporterError pdfNotCreated when report.pdf cannot be made.
// Files written before the failing step stay; later steps do not run.
ReportArtifacts write(const ReportInput& input, const std::filesystem::path& reportsDirectory);

// The number of distinct `source` values among the rows of the report.json at `path` and the
// sum of each source's first row's `bytes`, read piece by piece (see StoredReport.h). No
// value when the file cannot be read (also when it is a link, not a regular file, or larger
// than kMaxStoredReportBytes), does not decode, or the total leaves the 64-bit range.
// Never throws.
std::optional<SourceSummary> recordedSourceSummary(const std::filesystem::path& path) noexcept;

}  // namespace Quillmere::ReportExporter
