// The counters of one pipeline run and the progress snapshots built from them. Every snapshot
// goes synchronously to the caller's progress callback on the job's thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "StorrowCore/CopyTypes.h"
#include "StorrowCore/Enumerations.h"

namespace StorrowCore::engine {

class RunProgress {
 public:
  using Handler = std::function<void(const CopyProgress&)>;

  // fileCount files to destinationCount destinations, plannedBytes their summed size.
  RunProgress(std::int64_t fileCount, std::int64_t destinationCount, std::int64_t plannedBytes, VerificationMode verify,
              Handler handler);

  // One snapshot; extra is the bytes of the file being copied, counted in processedBytes and
  // in the copy stage's fraction.
  void emit(std::string_view phase, const std::string& currentFile, std::int64_t extra = 0);

  // A (file, destination) outcome reached in phase 1 without writing: skipped or conflict.
  void countSkipped(std::int64_t size);
  void countCopied(std::int64_t bytes) { copied_ += bytes; }
  // A temporary is complete and waits for phase 2.
  void countWritten(std::int64_t size);
  // Phase 2 begins: pending copies stop counting as completed files.
  void endCopyStage() { copyStage_ = false; }
  // A "copied" record was made.
  void countPublished(std::int64_t size);

  std::int64_t passes() const { return passes_; }

 private:
  Handler handler_;
  bool quick_;
  std::int64_t totalFiles_;
  std::int64_t stageTotal_;
  std::int64_t passes_;
  std::int64_t totalBytes_;
  std::int64_t completed_ = 0;
  std::int64_t pending_ = 0;
  std::int64_t processed_ = 0;
  std::int64_t copied_ = 0;
  std::int64_t copyStageBytes_ = 0;
  std::int64_t verifyStageBytes_ = 0;
  bool copyStage_ = true;
};

}  // namespace StorrowCore::engine
