// The records a job's report set is made from: the job summary `ReportInput` the job runner
// hands to the report writer, its per-file rows `ReportFileInput`, what the writer returns
// (`ReportArtifacts`) and what the summary reader returns (`SourceSummary`).
// Plain values; build them on any thread and hand them over as copies.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "StorrowCore/Date.h"
#include "StorrowCore/Enumerations.h"
#include "StorrowCore/ScanTypes.h"

namespace Quillmere {

struct ReportFileInput {
  std::string source;
  std::string destination;
  std::int64_t bytes = 0;
  // The raw text of a StorrowCore::CopyAction; a stored report may hold any text, which then
  // counts as none of the three.
  std::string action;
  std::string algorithm;  // "sha256", "md5", "xxh64", "blake3" or "quick"
  std::optional<std::string> computedHash;
  std::optional<std::string> readSource;  // the primary disk's copy in the dual-disk relay

  // The row alone carries a well-formed content hash: action "copied" or "skipped", a hash of
  // exactly the length of its algorithm's digest text, hexadecimal digits only (either case).
  // Whether it counts as finally verified also needs a completed job (isCompletedStatus).
  bool contentVerified() const;

  friend bool operator==(const ReportFileInput&, const ReportFileInput&) = default;
};

// The scan filter that narrowed a job's scope (categories, extensions, modification dates,
// video proxies) and how many files of its source it left out, for the scope line of
// report.txt and report.pdf.
struct ReportScopeFilter {
  StorrowCore::ScanOptions filter;           // an active one (ScanOptions::isActive)
  std::optional<std::int64_t> leftOutFiles;  // absent when the source could not be counted

  friend bool operator==(const ReportScopeFilter&, const ReportScopeFilter&) = default;
};

struct ReportInput {
  std::string id;  // the job's history identifier and the name of its report folder
  StorrowCore::Date startedAt;
  StorrowCore::Date finishedAt;
  std::string source;
  std::vector<std::string> destinations;
  std::string relativeFolder;
  bool mediaOnly = false;
  bool categorize = false;
  std::string verification;  // the job's mode, for example "sha256"
  std::vector<ReportFileInput> records;
  // The raw text of StorrowCore::CopyStatus::completed, "failed" or "cancelled"; a stored
  // report may hold any text, and every one but "completed" counts alike.
  std::string status;
  std::optional<std::string> error;
  std::optional<std::int64_t> expectedFileCopies;
  // Only when a filter was active. Shown in the text and PDF report; not a member of
  // report.json, whose form stays as it is (the filter is in the job's configuration in
  // history.json).
  std::optional<ReportScopeFilter> scopeFilter;

  friend bool operator==(const ReportInput&, const ReportInput&) = default;
};

// Only the exact text "completed" makes rows count as verified anywhere in the report set.
inline bool isCompletedStatus(const std::string& status) {
  return StorrowCore::copyStatusFromRaw(status) == StorrowCore::CopyStatus::completed;
}

struct ReportArtifacts {
  std::filesystem::path json;
  std::filesystem::path txt;
  std::filesystem::path checksums;
  std::filesystem::path pdf;
  std::optional<std::filesystem::path> mhl;  // absent when no MHL list was written
  std::filesystem::path log;

  friend bool operator==(const ReportArtifacts&, const ReportArtifacts&) = default;
};

// Distinct source files of a stored report and the bytes of each one's first row.
struct SourceSummary {
  std::int64_t count = 0;
  std::int64_t bytes = 0;

  friend bool operator==(const SourceSummary&, const SourceSummary&) = default;
};

}  // namespace Quillmere
