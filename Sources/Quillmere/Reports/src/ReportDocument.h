// The top-level object of report.json: the job's input, its counters and the two fixed notes,
// and the text of the file (pretty-printed, sorted keys, "/" unescaped, ISO 8601 dates),
// written member by member without a tree of the whole document. Pure; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Reports/ReportTypes.h"

namespace Quillmere {

class ReportOutput;

struct ReportDocument {
  static constexpr int schemaVersion = 2;

  const ReportInput* report = nullptr;  // the job's input, which outlives the document
  std::int64_t copiedCount = 0;
  std::int64_t skippedCount = 0;
  std::int64_t conflictSkippedCount = 0;
  std::int64_t contentVerifiedCount = 0;  // 0 unless the job completed
  std::optional<std::int64_t> uncompletedFileCopies;
  bool completedScopeVerified = false;
  std::int64_t mhlIncludedCount = 0;
  std::int64_t mhlOmittedCount = 0;
};

// Counts the rows of `input`, which the document refers to; `mhlIncluded` is the number of
// entries of the MHL list.
ReportDocument makeReportDocument(const ReportInput& input, std::int64_t mhlIncluded);
ReportDocument makeReportDocument(ReportInput&& input, std::int64_t mhlIncluded) = delete;  // would dangle

// The rows that count as finally verified: the content-verified rows of a completed job, in
// record order; none for any other status.
std::vector<const ReportRowView*> verifiedRows(const ReportInput& input);

// report.json's text with one final line feed, appended to `out` a member at a time; the same
// bytes as the dump of the whole document as one JSON value with a two-space indent. Never
// throws on text that is not UTF-8: such bytes are written as U+FFFD.
void writeReportJson(const ReportDocument& document, ReportOutput& out);
// The same text whole.
std::string encodeReportJson(const ReportDocument& document);

}  // namespace Quillmere
