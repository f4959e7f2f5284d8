#include "ReportDocument.h"

#include <algorithm>

#include "ReportOutput.h"
#include "Reports/ReportJson.h"
#include "Reports/ReportTexts.h"

namespace Quillmere {

ReportDocument makeReportDocument(const ReportInput& input, std::int64_t mhlIncluded) {
  ReportDocument document;
  document.report = &input;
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

std::vector<const ReportRowView*> verifiedRows(const ReportInput& input) {
  std::vector<const ReportRowView*> rows;
  if (!isCompletedStatus(input.status)) return rows;
  for (const auto& row : input.records)
    if (row.contentVerified()) rows.push_back(&row);
  return rows;
}

namespace {

using StorrowCore::Json;

// A number, a truth value or a string as nlohmann::json writes it (ensure_ascii off: "/" and
// non-ASCII text as they are; bytes that are not UTF-8 as U+FFFD). Scalars come out the same
// at every depth of a pretty-printed document, so writing them one by one keeps the bytes.
std::string scalarText(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string_view indentation(int depth) {
  static const std::string spaces(64, ' ');
  return std::string_view(spaces).substr(0, static_cast<std::size_t>(2 * depth));
}

// One object or array of a pretty-printed document (two spaces a level), opened at `depth`:
// each member on a line of its own one level deeper, the closing bracket on a line at `depth`,
// "{}" or "[]" when empty. Members must come in key order (nlohmann::json's std::map order).
class PrettyContainer {
 public:
  PrettyContainer(ReportOutput& out, int depth, bool array) : out_(out), depth_(depth), array_(array) {
    out_ << (array_ ? "[" : "{");
  }
  PrettyContainer(const PrettyContainer&) = delete;
  PrettyContainer& operator=(const PrettyContainer&) = delete;

  void close() {
    if (!empty_) out_ << "\n" << indentation(depth_);
    out_ << (array_ ? "]" : "}");
  }

  // Starts the next array element or object member (its key and ": ").
  void next(std::string_view key = {}) {
    out_ << (empty_ ? "\n" : ",\n") << indentation(depth_ + 1);
    empty_ = false;
    if (!array_) out_ << "\"" << key << "\": ";
  }
  void member(std::string_view key, const Json& value) {
    next(key);
    out_ << scalarText(value);
  }
  int childDepth() const { return depth_ + 1; }

 private:
  ReportOutput& out_;
  const int depth_;
  const bool array_;
  bool empty_ = true;
};

void writeRecord(const ReportRowView& row, ReportOutput& out, int depth) {
  PrettyContainer object(out, depth, false);
  object.member("action", row.action);
  object.member("algorithm", row.algorithm);
  object.member("bytes", row.bytes);
  if (row.computedHash) object.member("computedHash", *row.computedHash);
  object.member("destination", row.destination);
  if (row.readSource) object.member("readSource", *row.readSource);
  object.member("source", row.source);
  object.close();
}

// The members of toJson(ReportInput), in key order.
void writeReport(const ReportInput& input, ReportOutput& out, int depth) {
  PrettyContainer object(out, depth, false);
  object.member("categorize", input.categorize);
  object.next("destinations");
  PrettyContainer destinations(out, object.childDepth(), true);
  for (const auto& destination : input.destinations) destinations.member({}, destination);
  destinations.close();
  if (input.error) object.member("error", *input.error);
  if (input.expectedFileCopies) object.member("expectedFileCopies", *input.expectedFileCopies);
  object.member("finishedAt", StorrowCore::iso8601(input.finishedAt));
  object.member("id", input.id);
  object.member("mediaOnly", input.mediaOnly);
  object.next("records");
  PrettyContainer records(out, object.childDepth(), true);
  for (const auto& row : input.records) {
    records.next();
    writeRecord(row, out, records.childDepth());
  }
  records.close();
  object.member("relativeFolder", input.relativeFolder);
  object.member("source", input.source);
  object.member("startedAt", StorrowCore::iso8601(input.startedAt));
  object.member("status", input.status);
  object.member("verification", input.verification);
  object.close();
}

}  // namespace

void writeReportJson(const ReportDocument& document, ReportOutput& out) {
  PrettyContainer object(out, 0, false);
  object.member("checksumNote", std::string(ReportTexts::checksumNote));
  object.member("completedScopeVerified", document.completedScopeVerified);
  object.member("conflictSkippedCount", document.conflictSkippedCount);
  object.member("contentVerifiedCount", document.contentVerifiedCount);
  object.member("copiedCount", document.copiedCount);
  object.member("mhlIncludedCount", document.mhlIncludedCount);
  object.member("mhlNote", std::string(ReportTexts::mhlNote));
  object.member("mhlOmittedCount", document.mhlOmittedCount);
  object.next("report");
  writeReport(*document.report, out, object.childDepth());
  object.member("schemaVersion", ReportDocument::schemaVersion);
  object.member("skippedCount", document.skippedCount);
  if (document.uncompletedFileCopies) object.member("uncompletedFileCopies", *document.uncompletedFileCopies);
  object.close();
  out << "\n";
}

std::string encodeReportJson(const ReportDocument& document) {
  StringOutput out;
  writeReportJson(document, out);
  return std::move(out.text());
}

}  // namespace Quillmere
