// Turns the outcome of one engine run into the `ReportInput` of its report set: the job's
// identity, paths and scope, and either the engine's report (success) or the records delivered
// before the engine threw (failure or cancel). The job runner's worker and the developer
// console both call it. Pure; any thread.
#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Reports/ReportTypes.h"
#include "StorrowCore/CopyConfiguration.h"
#include "StorrowCore/CopyTypes.h"
#include "StorrowCore/DeliveredRecords.h"

namespace Quillmere {

// How the engine ended when it threw.
struct RunFailure {
  StorrowCore::Date failedAt;  // when the error was caught
  bool cancelled = false;      // the error was StorrowError::cancelled (told apart by case, not text)
  std::string errorText;       // the error's description

  // Reads `error` as the worker caught it: a StorrowError by its case and description, any
  // other exception by what().
  static RunFailure fromError(const std::exception& error, StorrowCore::Date failedAt);
};

// One engine run of a queued job.
struct ReportRun {
  std::string historyID;                                  // the report's id and folder name
  std::string source;                                     // the job's source path
  std::vector<std::string> targets;                       // the job's destination paths, in order
  std::string relativeFolder;                             // the job's destination folder name
  StorrowCore::CopyConfiguration configuration;           // gives mediaOnly, categorize and verify
  StorrowCore::Date workerStart;                          // taken before the engine started
  std::vector<StorrowCore::CopyRecord> deliveredRecords;  // every onRecord, in arrival order
  std::optional<std::int64_t> expectedFileCopies;         // totalFiles of the last progress
  // With an active filter: the files of the source it left out (the source's scan without the
  // filter minus the one with it); absent when not counted.
  std::optional<std::int64_t> filteredOutFiles;
  std::variant<StorrowCore::CopyReport, RunFailure> ending;
};

// A run of `configuration` under `historyID`, started at `workerStart`: its header named as the
// engine was given it, no records and no ending yet.
ReportRun reportRunOf(const StorrowCore::CopyConfiguration& configuration, std::string historyID,
                      StorrowCore::Date workerStart);

// One report row of an engine record: the algorithm is the record's checksum algorithm or
// else its verification mode, the hash its checksum or else its SHA-256.
ReportFileInput reportFileInput(const StorrowCore::CopyRecord& record);

// Success: the report's dates, records and status. Failure: workerStart, failedAt, the
// delivered records, "cancelled" or "failed", and the error text. The configuration's filter,
// when active, with filteredOutFiles.
ReportInput makeReportInput(const ReportRun& run);
// The same input for a caller done with the records: each record gives up its texts as soon as
// its row holds them, so that a job of many files is never held twice, as records and as rows.
// `run` is left without records, delivered or reported.
ReportInput makeReportInput(ReportRun&& run);
// The same input for a caller that kept the run's records itself, compactly, and ran the engine
// with its report left without them (StorrowEngine::Records::leftToCaller): the rows are made
// from `records`, each record made whole only while its row is made, each block of the list
// freed once its records are rows; `records` is left empty. `run` holds no records (its ending
// a report without them, or a failure).
ReportInput makeReportInput(const ReportRun& run, StorrowCore::DeliveredRecords&& records);

// The same input for a caller that wants the records again once the report set is written: for
// as long as this object lives, the rows hold the records' paths and hashes, and the records of
// `run` go without them (a job of many files is not held twice). Its end gives every text
// back, each block of the rows freed as soon as its texts are back, and the records are again
// what they were. `run` must outlive it and be left alone meanwhile.
class LentReportInput {
 public:
  explicit LentReportInput(ReportRun& run);
  ~LentReportInput();
  LentReportInput(const LentReportInput&) = delete;
  LentReportInput& operator=(const LentReportInput&) = delete;

  const ReportInput& input() const { return input_; }

 private:
  void giveBack() noexcept;

  ReportRun& run_;
  ReportInput input_;
  std::vector<bool> sameHashes_;  // of each record lent: its SHA-256 was its checksum's text
};

}  // namespace Quillmere
