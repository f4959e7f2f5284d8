#include "Reports/ReportInputBuilder.h"

#include "StorrowCore/StorrowError.h"

namespace Quillmere {

RunFailure RunFailure::fromError(const std::exception& error, StorrowCore::Date failedAt) {
  if (const auto* engineError = dynamic_cast<const StorrowCore::StorrowError*>(&error))
    return RunFailure{failedAt, engineError->isCancelled(), engineError->errorDescription()};
  return RunFailure{failedAt, false, error.what()};
}

ReportFileInput reportFileInput(const StorrowCore::CopyRecord& record) {
  ReportFileInput row;
  row.source = record.source;
  row.destination = record.destination;
  row.bytes = record.bytes;
  row.action = std::string(StorrowCore::rawValue(record.action));
  row.algorithm = std::string(StorrowCore::rawValue(record.checksumAlgorithm.value_or(record.verification)));
  row.computedHash = record.checksum ? record.checksum : record.sha256;
  row.readSource = record.readSource;
  return row;
}

ReportInput makeReportInput(const ReportRun& run) {
  ReportInput input;
  input.id = run.historyID;
  input.source = run.source;
  input.destinations = run.targets;
  input.relativeFolder = run.relativeFolder;
  input.mediaOnly = run.configuration.mediaOnly;
  input.categorize = run.configuration.categorize;
  input.verification = std::string(StorrowCore::rawValue(run.configuration.verify));
  input.expectedFileCopies = run.expectedFileCopies;
  if (const auto& filter = run.configuration.filter; filter && filter->isActive())
    input.scopeFilter = ReportScopeFilter{*filter, run.filteredOutFiles};

  const std::vector<StorrowCore::CopyRecord>* records = &run.deliveredRecords;
  if (const auto* report = std::get_if<StorrowCore::CopyReport>(&run.ending)) {
    input.startedAt = report->startedAt;
    input.finishedAt = report->finishedAt;
    input.status = std::string(StorrowCore::rawValue(report->status));
    records = &report->records;
  } else {
    const auto& failure = std::get<RunFailure>(run.ending);
    input.startedAt = run.workerStart;
    input.finishedAt = failure.failedAt;
    input.status = failure.cancelled ? "cancelled" : "failed";
    input.error = failure.errorText;
  }
  input.records.reserve(records->size());
  for (const auto& record : *records) input.records.push_back(reportFileInput(record));
  return input;
}

}  // namespace Quillmere
