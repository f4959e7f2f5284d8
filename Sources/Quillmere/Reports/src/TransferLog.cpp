/*
 * Renders a job's report input as log text, building each record line in full before handing it to
 * the output. Paths, identifiers and the error text pass through the quoting function, while
 * action, algorithm, hash and status are written bare. The string-returning form runs the same
 * writer into a memory buffer, so both give the same text.
 */
#include "TransferLog.h"

#include "BackslashEscape.h"
#include "ReportOutput.h"
#include "Reports/ReportTexts.h"

namespace Quillmere {

std::string escapedLog(std::string_view value) {
  std::string quoted = "\"";
  quoted += backslashEscaped(value, DoubleQuotes::escaped);
  quoted += '"';
  return quoted;
}

void writeTransferLog(const ReportInput& input, ReportOutput& out) {
  const bool completed = isCompletedStatus(input.status);
  out << StorrowCore::iso8601(input.startedAt) << " TASK_START id=" << escapedLog(input.id)
      << " source=" << escapedLog(input.source) << "\n";
  out << ReportTexts::logOrderComment << "\n";
  std::size_t number = 0;
  // One string serves all rows, so its capacity is reused instead of allocated again for each
  // record.
  std::string line;
  for (const auto& row : input.records) {
    const bool verified = row.contentVerified();
    line = "FILE ";
    line += std::to_string(++number);
    line += " action=";
    line += row.action;
    line += " bytes=";
    line += std::to_string(row.bytes);
    // Needs both a completed job and a verified row, while the next field looks at the row alone:
    // a verified row in a job that did not complete logs contentVerified=false
    // priorFileHashAvailable=true.
    line += completed && verified ? " contentVerified=true" : " contentVerified=false";
    line += verified ? " priorFileHashAvailable=true" : " priorFileHashAvailable=false";
    line += " algorithm=";
    line += row.algorithm;
    line += " hash=";
    line += row.computedHash ? std::string_view(*row.computedHash) : std::string_view("none");
    line += " source=";
    line += escapedLog(row.source);
    line += " readSource=";
    line += escapedLog(row.readSource ? std::string_view(*row.readSource) : std::string_view(row.source));
    line += " destination=";
    line += escapedLog(row.destination);
    line += "\n";
    out << line;
  }
  // The count covers every row, whatever its action or verification.
  out << StorrowCore::iso8601(input.finishedAt) << " TASK_END status=" << input.status
      << " completedRecords=" << std::to_string(input.records.size())
      << " error=" << escapedLog(input.error ? std::string_view(*input.error) : std::string_view("none")) << "\n";
}

std::string transferLog(const ReportInput& input) {
  StringOutput out;
  writeTransferLog(input, out);
  return std::move(out.text());
}

}  // namespace Quillmere
