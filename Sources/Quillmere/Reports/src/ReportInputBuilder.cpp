#include "Reports/ReportInputBuilder.h"

#include <malloc.h>

#include <utility>

#include "StorrowCore/StorrowError.h"

namespace Quillmere {
namespace {

// The records the rows are made from: the engine's report's, or those delivered before it threw.
template <typename Run>
auto& recordsOf(Run& run) {
  if (auto* report = std::get_if<StorrowCore::CopyReport>(&run.ending)) return report->records;
  return run.deliveredRecords;
}

// The row of a record, its texts those of the record: the algorithm is the record's checksum
// algorithm or else its verification mode, the hash its checksum or else its SHA-256.
ReportRowView rowOf(const StorrowCore::CopyRecord& record) {
  ReportRowView row;
  row.source = record.source;
  row.destination = record.destination;
  row.bytes = record.bytes;
  row.action = StorrowCore::rawValue(record.action);
  row.algorithm = StorrowCore::rawValue(record.checksumAlgorithm.value_or(record.verification));
  if (const auto& hash = record.checksum ? record.checksum : record.sha256) row.computedHash = std::string_view(*hash);
  if (record.readSource) row.readSource = std::string_view(*record.readSource);
  return row;
}

// Called after each row made from a record that gave up its texts, or given back to one: what
// was freed goes back to the system every so many rows. The allocator would keep it, and the
// rows' blocks would come on top of the records made whole, or the records' texts on top of
// the rows' blocks.
void returnFreedRoom(std::size_t rowsMade) {
  constexpr std::size_t kRowsBetweenTrims = 16384;
  if (rowsMade % kRowsBetweenTrims == 0) malloc_trim(0);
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

ReportFileInput reportFileInput(const StorrowCore::CopyRecord& record) { return rowOf(record).copy(); }

ReportInput makeReportInput(const ReportRun& run) {
  ReportInput input = inputWithoutRows(run);
  const auto& records = recordsOf(run);
  input.records.reserve(records.size());
  for (const auto& record : records) input.records.add(rowOf(record));
  return input;
}

ReportInput makeReportInput(ReportRun&& run) {
  ReportInput input = inputWithoutRows(run);
  // Each record gives up its texts as soon as its row holds a copy of them.
  std::vector<StorrowCore::CopyRecord> records = std::move(recordsOf(run));
  run.deliveredRecords = {};
  input.records.reserve(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    input.records.add(rowOf(records[i]));
    // Moved out, the record's texts go with `given`; assigning an empty record would keep
    // their room, as a string assigned a short text does.
    const StorrowCore::CopyRecord given = std::move(records[i]);
    returnFreedRoom(i + 1);
  }
  return input;
}

ReportInput makeReportInput(const ReportRun& run, StorrowCore::DeliveredRecords&& records) {
  ReportInput input = inputWithoutRows(run);
  input.records.reserve(records.size());
  records.takeEach([&input](std::size_t, const StorrowCore::CopyRecord& record) { input.records.add(rowOf(record)); });
  return input;
}

LentReportInput::LentReportInput(ReportRun& run) : run_(run), input_(inputWithoutRows(run)) {
  auto& records = recordsOf(run_);
  input_.records.reserve(records.size());
  // The record keeps an empty text in the place of the hash the row took, so that the texts go
  // back below to where they came from, and the other hash unless it is the same text (the
  // SHA-256 of a SHA-256 job): a record then gives up all of its texts, whose room is one piece
  // the system can take back.
  sameHashes_.reserve(records.size());
  try {
    for (auto& record : records) {
      input_.records.add(rowOf(record));
      const bool sameHashes = record.checksum && record.sha256 && *record.checksum == *record.sha256;
      sameHashes_.push_back(sameHashes);
      std::string().swap(record.source);
      std::string().swap(record.destination);
      if (auto& hash = record.checksum ? record.checksum : record.sha256) std::string().swap(*hash);
      if (sameHashes) std::string().swap(*record.sha256);
      if (record.readSource) std::string().swap(*record.readSource);
      returnFreedRoom(input_.records.size());
    }
  } catch (...) {
    giveBack();
    throw;
  }
}

LentReportInput::~LentReportInput() { giveBack(); }

void LentReportInput::giveBack() noexcept {
  auto& records = recordsOf(run_);
  std::size_t index = 0;
  input_.records.takeEach([this, &records, &index](const ReportRowView& row) {
    if (index == records.size()) return;
    const bool sameHashes = sameHashes_[index];
    StorrowCore::CopyRecord& record = records[index++];
    record.source = row.source;
    record.destination = row.destination;
    if (auto& hash = record.checksum ? record.checksum : record.sha256) *hash = *row.computedHash;
    if (sameHashes) *record.sha256 = *row.computedHash;
    if (record.readSource) *record.readSource = *row.readSource;
    returnFreedRoom(index);
  });
  sameHashes_.clear();
}

}  // namespace Quillmere
