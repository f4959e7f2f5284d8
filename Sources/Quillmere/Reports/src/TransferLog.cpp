#include "TransferLog.h"

#include "BackslashEscape.h"
#include "Reports/ReportTexts.h"

namespace Quillmere {

std::string escapedLog(std::string_view value) {
  std::string quoted = "\"";
  quoted += backslashEscaped(value, DoubleQuotes::escaped);
  quoted += '"';
  return quoted;
}

std::string transferLog(const ReportInput& input) {
  const bool completed = isCompletedStatus(input.status);
  std::string out = StorrowCore::iso8601(input.startedAt) + " TASK_START id=" + escapedLog(input.id) +
                    " source=" + escapedLog(input.source) + "\n";
  out += ReportTexts::logOrderComment;
  out += "\n";
  std::size_t number = 0;
  for (const auto& row : input.records) {
    const bool verified = row.contentVerified();
    out += "FILE " + std::to_string(++number);
    out += " action=" + row.action;
    out += " bytes=" + std::to_string(row.bytes);
    out += std::string(" contentVerified=") + (completed && verified ? "true" : "false");
    out += std::string(" priorFileHashAvailable=") + (verified ? "true" : "false");
    out += " algorithm=" + row.algorithm;
    out += " hash=" + row.computedHash.value_or("none");
    out += " source=" + escapedLog(row.source);
    out += " readSource=" + escapedLog(row.readSource.value_or(row.source));
    out += " destination=" + escapedLog(row.destination);
    out += "\n";
  }
  out += StorrowCore::iso8601(input.finishedAt) + " TASK_END status=" + input.status +
         " completedRecords=" + std::to_string(input.records.size()) +
         " error=" + escapedLog(input.error.value_or("none")) + "\n";
  return out;
}

}  // namespace Quillmere
