// Which engine progress snapshots reach the window, and the speed and remaining-time texts
// derived from a sliding window of byte counts. Pure: the caller passes the time, taken from a
// steady clock (a wall-clock step on location must not freeze the readout). One meter per
// engine run, used on the worker thread only.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "StorrowCore/CopyTypes.h"

namespace Quillmere {

// The remaining time "M 分 S 秒" (minutes not limited to 59, seconds rounded up); "—" for NaN,
// infinities, negative values and values of 2^62 seconds or more.
std::string remainingTime(double seconds);

// The job's overall fraction: 1 for the engine's final snapshot ("已完成"), otherwise the
// processed share of all bytes, at most 0.99.
double overallFraction(const StorrowCore::CopyProgress& progress);

// One snapshot accepted for publishing, with what the window shows of it.
struct ProgressReading {
  StorrowCore::CopyProgress progress;
  double overall = 0;  // overallFraction(progress)
  std::string speed;
  std::string eta;
};

class ProgressMeter {
 public:
  using Clock = std::chrono::steady_clock;

  // Nothing when the snapshot is dropped by the throttle (same stage and completed count within
  // 0.15 s, not the final one).
  std::optional<ProgressReading> accept(const StorrowCore::CopyProgress& progress, Clock::time_point now);

  // What the window shows while the job's report set is written: the last accepted snapshot
  // with the phase RunnerTexts::phaseSavingReport, and neither a speed nor a remaining time
  // (no bytes are left to count). Nothing before the first accepted snapshot.
  std::optional<ProgressReading> reportStage() const;

  // totalFiles of the latest snapshot, accepted or not; nothing before the first.
  std::optional<std::int64_t> expectedFileCopies() const { return expectedFileCopies_; }

 private:
  struct Sample {
    Clock::time_point at;
    std::int64_t processed;
    std::int64_t copied;
  };
  std::optional<Clock::time_point> lastUpdate_;
  StorrowCore::CopyStage lastStage_ = StorrowCore::CopyStage::copy;  // read only once lastUpdate_ is set
  std::int64_t lastCompleted_ = -1;
  std::deque<Sample> samples_;
  std::optional<ProgressReading> last_;
  std::optional<std::int64_t> expectedFileCopies_;
};

}  // namespace Quillmere
