#include "ReportDocument.h"

#include <algorithm>

#include "Reports/ReportJson.h"
#include "Reports/ReportTexts.h"

namespace Quillmere {

ReportDocument makeReportDocument(const ReportInput& input, std::int64_t mhlIncluded) {
  ReportDocument document;
  document.report = input;
  const bool completed = isCompletedStatus(input.status);
  for (const auto& row : input.records) {
    const auto action = StorrowCore::copyActionFromRaw(row.action);
    if (action == StorrowCore::CopyAction::copied) ++document.copiedCount;
    if (action == StorrowCore::CopyAction::skipped) ++document.skippedCount;
    if (action == StorrowCore::CopyAction::skippedConflict) ++document.conflictSkippedCount;
    if (completed && row.contentVerified()) ++document.contentVerifiedCount;
  }
  const auto rows = static_cast<std::int64_t>(input.records.size());
  if (input.expectedFileCopies)
    document.uncompletedFileCopies = std::max<std::int64_t>(0, *input.expectedFileCopies - rows);
  document.completedScopeVerified = completed && (!input.expectedFileCopies || *input.expectedFileCopies <= rows) &&
                                    rows > 0 && document.contentVerifiedCount == rows;
  document.mhlIncludedCount = mhlIncluded;
  document.mhlOmittedCount = rows - mhlIncluded;
  return document;
}

std::vector<const ReportFileInput*> verifiedRows(const ReportInput& input) {
  std::vector<const ReportFileInput*> rows;
  if (!isCompletedStatus(input.status)) return rows;
  for (const auto& row : input.records)
    if (row.contentVerified()) rows.push_back(&row);
  return rows;
}

std::string encodeReportJson(const ReportDocument& document) {
  // nlohmann::json keeps object keys in a std::map, so every level comes out sorted; with
  // ensure_ascii off it writes "/" and non-ASCII text as they are.
  StorrowCore::Json out = StorrowCore::Json::object();
  out["schemaVersion"] = ReportDocument::schemaVersion;
  out["report"] = toJson(document.report);
  out["copiedCount"] = document.copiedCount;
  out["skippedCount"] = document.skippedCount;
  out["conflictSkippedCount"] = document.conflictSkippedCount;
  out["contentVerifiedCount"] = document.contentVerifiedCount;
  if (document.uncompletedFileCopies) out["uncompletedFileCopies"] = *document.uncompletedFileCopies;
  out["completedScopeVerified"] = document.completedScopeVerified;
  out["checksumNote"] = std::string(ReportTexts::checksumNote);
  out["mhlNote"] = std::string(ReportTexts::mhlNote);
  out["mhlIncludedCount"] = document.mhlIncludedCount;
  out["mhlOmittedCount"] = document.mhlOmittedCount;
  return out.dump(2, ' ', false, StorrowCore::Json::error_handler_t::replace) + "\n";
}

}  // namespace Quillmere
