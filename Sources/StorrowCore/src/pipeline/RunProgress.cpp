/*
 * Tallies bytes per stage and overall, and turns them into a snapshot on request. The count
 * methods only add; the handler learns of a change at the next emit.
 */
#include "pipeline/RunProgress.h"

#include <algorithm>

#include "EngineTexts.h"

namespace StorrowCore::engine {

// Outside quick mode every byte counts twice, copied then verified: 100 bytes to 2 destinations
// give a stage total of 200 and 400 overall.
RunProgress::RunProgress(std::int64_t fileCount, std::int64_t destinationCount, std::int64_t plannedBytes,
                         VerificationMode verify, Handler handler)
    : handler_(std::move(handler)),
      quick_(verify == VerificationMode::quick),
      totalFiles_(fileCount * destinationCount),
      stageTotal_(plannedBytes * destinationCount),
      passes_(verify == VerificationMode::quick ? 1 : 2),
      totalBytes_(stageTotal_ * passes_) {}

void RunProgress::emit(std::string_view phase, const std::string& currentFile, std::int64_t extra) {
  CopyProgress snapshot;
  snapshot.phase = std::string(phase);
  snapshot.currentFile = currentFile;
  // With 3 skipped and 5 written this shows 8, then 3 once the copy stage ends.
  snapshot.completedFiles = copyStage_ ? completed_ + pending_ : completed_;
  snapshot.totalFiles = totalFiles_;
  snapshot.processedBytes = processed_ + extra;
  snapshot.totalBytes = totalBytes_;
  snapshot.copiedBytes = copied_;
  snapshot.stage = copyStage_ ? CopyStage::copy : (quick_ ? CopyStage::size : CopyStage::verify);
  // Nothing to divide by when only empty files are planned.
  if (stageTotal_ < 1) {
    snapshot.stageFraction = phase == texts::phaseFinished ? 1.0 : 0.0;
  } else {
    const std::int64_t numerator = copyStage_ ? copyStageBytes_ + extra : verifyStageBytes_;
    snapshot.stageFraction = std::min(static_cast<double>(numerator) / static_cast<double>(stageTotal_), 1.0);
  }
  if (handler_) handler_(snapshot);
}

void RunProgress::countSkipped(std::int64_t size) {
  copyStageBytes_ += size;
  verifyStageBytes_ += size;
  // Credits both passes at once, since no later call counts this file.
  processed_ += passes_ * size;
  completed_ += 1;
}

void RunProgress::countWritten(std::int64_t size) {
  processed_ += size;
  copyStageBytes_ += size;
  pending_ += 1;
}

void RunProgress::countPublished(std::int64_t size) {
  // In quick mode countWritten already added the single pass.
  if (!quick_) processed_ += size;
  verifyStageBytes_ += size;
  completed_ += 1;
}

}  // namespace StorrowCore::engine
