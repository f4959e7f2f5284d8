#include "Reports/ReportInputBuilder.h"

#include <utility>

#include "StorrowCore/DeliveredRecords.h"
#include "StorrowCore/StorrowError.h"

namespace Quillmere {
namespace {

// The records the rows are made from: the engine's report's, or those delivered before it threw.
template <typename Run>
auto& recordsOf(Run& run) {
  if (auto* report = std::get_if<StorrowCore::CopyReport>(&run.ending)) return report->records;
  return run.deliveredRecords;
}

// Everything of the input but its rows.
ReportInput inputWithoutRows(const ReportRun& run) {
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

  if (const auto* report = std::get_if<StorrowCore::CopyReport>(&run.ending)) {
    input.startedAt = report->startedAt;
    input.finishedAt = report->finishedAt;
    input.status = std::string(StorrowCore::rawValue(report->status));
  } else {
    const auto& failure = std::get<RunFailure>(run.ending);
    input.startedAt = run.workerStart;
    input.finishedAt = failure.failedAt;
    input.status = failure.cancelled ? "cancelled" : "failed";
    input.error = failure.errorText;
  }
  return input;
}

}  // namespace

RunFailure RunFailure::fromError(const std::exception& error, StorrowCore::Date failedAt) {
  if (const auto* engineError = dynamic_cast<const StorrowCore::StorrowError*>(&error))
    return RunFailure{failedAt, engineError->isCancelled(), engineError->errorDescription()};
  return RunFailure{failedAt, false, error.what()};
}

ReportRun reportRunOf(const StorrowCore::CopyConfiguration& configuration, std::string historyID,
                      StorrowCore::Date workerStart) {
  ReportRun run;
  run.historyID = std::move(historyID);
  run.source = configuration.source.string();
  for (const auto& destination : configuration.destinations) run.targets.push_back(destination.string());
  run.relativeFolder = configuration.relativeFolder;
  run.configuration = configuration;
  run.workerStart = workerStart;
  return run;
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

ReportFileInput reportFileInput(StorrowCore::CopyRecord&& record) {
  ReportFileInput row;
  row.source = std::move(record.source);
  row.destination = std::move(record.destination);
  row.bytes = record.bytes;
  row.action = std::string(StorrowCore::rawValue(record.action));
  row.algorithm = std::string(StorrowCore::rawValue(record.checksumAlgorithm.value_or(record.verification)));
  row.computedHash = record.checksum ? std::move(record.checksum) : std::move(record.sha256);
  row.readSource = std::move(record.readSource);
  return row;
}

ReportInput makeReportInput(const ReportRun& run) {
  ReportInput input = inputWithoutRows(run);
  const auto& records = recordsOf(run);
  input.records.reserve(records.size());
  for (const auto& record : records) input.records.push_back(reportFileInput(record));
  return input;
}

ReportInput makeReportInput(ReportRun&& run) {
  ReportInput input = inputWithoutRows(run);
  // A list of records and the list of rows are each as large as the texts they hold, and a
  // list is freed only whole: the records are packed first, each giving up its texts as it goes
  // in, and the rows are made from the packed records, whose blocks go as the rows are made.
  StorrowCore::DeliveredRecords packed;
  {
    std::vector<StorrowCore::CopyRecord> records = std::move(recordsOf(run));
    run.deliveredRecords = {};
    for (auto& record : records) {
      packed.add(record);
      record = {};
    }
  }
  input.records.reserve(packed.size());
  packed.takeEach([&input](std::size_t, const StorrowCore::CopyRecord& record) {
    input.records.push_back(reportFileInput(record));
  });
  return input;
}

LentReportInput::LentReportInput(ReportRun& run) : run_(run), input_(inputWithoutRows(run)) {
  auto& records = recordsOf(run_);
  input_.records.reserve(records.size());
  // A moved-from optional keeps its value (an empty text), so each record still tells below
  // which of its hashes the row took.
  try {
    for (auto& record : records) input_.records.push_back(reportFileInput(std::move(record)));
  } catch (...) {
    giveBack();
    throw;
  }
}

LentReportInput::~LentReportInput() { giveBack(); }

void LentReportInput::giveBack() noexcept {
  auto& records = recordsOf(run_);
  for (std::size_t i = 0; i < records.size() && i < input_.records.size(); ++i) {
    StorrowCore::CopyRecord& record = records[i];
    ReportFileInput& row = input_.records[i];
    record.source = std::move(row.source);
    record.destination = std::move(row.destination);
    (record.checksum ? record.checksum : record.sha256) = std::move(row.computedHash);
    record.readSource = std::move(row.readSource);
  }
}

}  // namespace Quillmere
