// The engine's live and final output: progress snapshots, per-file records and the job report.
// Plain values made on the job's thread and handed over as copies.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "StorrowCore/CopyConfiguration.h"
#include "StorrowCore/Date.h"
#include "StorrowCore/Enumerations.h"

namespace StorrowCore {

struct CopyProgress {
  std::string phase;
  std::string currentFile;
  std::int64_t completedFiles = 0;
  std::int64_t totalFiles = 0;
  std::int64_t processedBytes = 0;
  std::int64_t totalBytes = 0;
  std::int64_t copiedBytes = 0;
  CopyStage stage = CopyStage::copy;
  double stageFraction = 0;

  // processedBytes / totalBytes capped at 1; 0 when totalBytes is below 1.
  double fraction() const;
  friend bool operator==(const CopyProgress&, const CopyProgress&) = default;
};

struct CopyRecord {
  std::string source;
  std::string destination;
  std::int64_t bytes = 0;
  CopyAction action = CopyAction::copied;
  std::optional<std::string> sha256;
  VerificationMode verification = VerificationMode::sha256;
  std::optional<PublishingMethod> publishingMethod;
  std::optional<std::string> checksum;
  std::optional<VerificationMode> checksumAlgorithm;
  std::optional<std::string> readSource;

  friend bool operator==(const CopyRecord&, const CopyRecord&) = default;
};

struct CopyReport {
  std::string id;  // upper-case UUID text
  Date startedAt;
  Date finishedAt;
  CopyConfiguration configuration;
  std::vector<CopyRecord> records;
  CopyStatus status = CopyStatus::completed;

  std::int64_t copiedCount() const;
  std::int64_t skippedCount() const;
  bool selectedScopeVerified() const;
  bool safeToRemove() const;
  friend bool operator==(const CopyReport&, const CopyReport&) = default;
};

}  // namespace StorrowCore
