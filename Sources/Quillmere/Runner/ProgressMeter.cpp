/*
 * Turns the engine's raw snapshots into throttled readings with a fraction, a speed and a
 * remaining time. Each snapshot goes through accept, which drops it or adds it to a window of
 * about eight seconds, and rates are taken between the window's oldest sample and the new one. The
 * last accepted reading is kept, and reportStage builds its own reading from it.
 */
#include "Runner/ProgressMeter.h"

#include <algorithm>
#include <cmath>

#include "Model/ModelTexts.h"
#include "Runner/RunnerTexts.h"
#include "StorrowCore/DecimalText.h"

namespace Quillmere {

std::string remainingTime(double seconds) {
  // Checked before any conversion: a huge or undefined value must not reach an integer.
  constexpr double limit = 4611686018427387904.0;  // 2^62
  if (!std::isfinite(seconds) || seconds < 0 || seconds >= limit) return ModelTexts::noValue;
  // Rounding up keeps a started second visible: 125.2 becomes 126 and reads as 2 minutes 6
  // seconds.
  auto whole = static_cast<std::int64_t>(std::ceil(seconds));
  return std::to_string(whole / 60) + RunnerTexts::minutes + std::to_string(whole % 60) + RunnerTexts::seconds;
}

namespace {

bool isFinal(const StorrowCore::CopyProgress& progress) { return progress.phase == RunnerTexts::engineDone; }

// The processed share of all bytes before the final snapshot, at most 0.99.
double processedShare(const StorrowCore::CopyProgress& progress) {
  double fraction = 0;
  if (progress.totalBytes >= 1)
    fraction = std::min(1.0, static_cast<double>(progress.processedBytes) / static_cast<double>(progress.totalBytes));
  // Without the cap, 999 of 1000 bytes would show as 0.999; 1.0 is left to the final snapshot. A
  // total of zero bytes gives 0.
  return std::min(fraction, 0.99);
}

}  // namespace

double overallFraction(const StorrowCore::CopyProgress& progress) {
  return isFinal(progress) ? 1.0 : processedShare(progress);
}

std::optional<ProgressReading> ProgressMeter::accept(const StorrowCore::CopyProgress& p, Clock::time_point now) {
  using namespace std::chrono_literals;
  // Set before the throttle, so dropped snapshots also update the expected count.
  expectedFileCopies_ = p.totalFiles;
  const bool final = isFinal(p);
  if (lastUpdate_ && now - *lastUpdate_ < 150ms && !final && p.stage == lastStage_ &&
      p.completedFiles == lastCompleted_)
    return std::nullopt;
  // These change only on acceptance, so the 150 ms run from the last accepted snapshot, not from
  // the last one seen.
  lastCompleted_ = p.completedFiles;
  lastStage_ = p.stage;
  lastUpdate_ = now;

  samples_.push_back({now, p.processedBytes, p.copiedBytes});
  while (samples_.size() > 1 && now - samples_.front().at > 8s) samples_.pop_front();
  // The newest sample always stays. After a gap of more than 8 s it is the only one, age is 0 and
  // both rates start over.
  const Sample& first = samples_.front();
  double age = std::chrono::duration<double>(now - first.at).count();

  std::string eta = ModelTexts::noValue;
  double copyRate = 0;
  // Under one second of window no rate is formed, which also rules out a division by zero.
  if (age >= 1.0) {
    double processedRate = static_cast<double>(p.processedBytes - first.processed) / age;
    if (processedRate > 0) {
      double left = static_cast<double>(std::max<std::int64_t>(0, p.totalBytes - p.processedBytes));
      // With 100 MB processed at the window's start and 300 MB four seconds later, the rate is 50
      // MB/s; 700 MB left then gives 14 seconds.
      eta = std::string(RunnerTexts::etaPrefix) + remainingTime(left / processedRate) + RunnerTexts::etaSuffix;
    }
    // The speed counts copied bytes, while the remaining time above counts processed ones, so the
    // two can move apart.
    copyRate = static_cast<double>(p.copiedBytes - first.copied) / age;
  }

  std::string speed;
  if (p.stage == StorrowCore::CopyStage::copy || p.phase.find(RunnerTexts::compatibleVolume) != std::string::npos) {
    if (copyRate > 0) {
      speed = StorrowCore::fixedDecimalText(copyRate / 1'000'000.0, 1) + " MB/s";
    } else {
      speed = RunnerTexts::speedCalculating;
    }
  } else {
    speed = RunnerTexts::speedVerifying;
  }
  last_ = ProgressReading{p, final ? 1.0 : processedShare(p), std::move(speed), std::move(eta)};
  return last_;
}

std::optional<ProgressReading> ProgressMeter::reportStage() const {
  if (!last_) return std::nullopt;
  // Works on a copy, so last_ keeps its own phase and texts.
  ProgressReading reading = *last_;
  reading.progress.phase = RunnerTexts::phaseSavingReport;
  reading.speed = ModelTexts::noValue;
  reading.eta = ModelTexts::noValue;
  return reading;
}

}  // namespace Quillmere
