// The progress meter: which snapshots are published, the speed and remaining-time texts and
// the overall fraction, on a clock the test moves.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

#include "GeneratedLocale.h"
#include "Runner/ProgressMeter.h"

using namespace Quillmere;
using namespace std::chrono_literals;
using StorrowCore::CopyProgress;
using StorrowCore::CopyStage;

namespace {

CopyProgress snapshot(std::int64_t completed, std::int64_t processed, std::int64_t copied,
                      CopyStage stage = CopyStage::copy, std::string phase = "拷贝阶段") {
  CopyProgress p;
  p.phase = std::move(phase);
  p.completedFiles = completed;
  p.totalFiles = 10;
  p.processedBytes = processed;
  p.totalBytes = 400'000'000;
  p.copiedBytes = copied;
  p.stage = stage;
  return p;
}

const ProgressMeter::Clock::time_point t0{std::chrono::hours(5)};

TEST(ProgressMeter, ThrottlesOnlyRepeatsOfTheSameFileAndStage) {
  struct Step {
    std::chrono::milliseconds at;
    CopyProgress progress;
    bool published;
  };
  std::vector<Step> steps{
      {0ms, snapshot(0, 0, 0), true},      // the first always goes through
      {50ms, snapshot(0, 10, 10), false},  // same file, same stage, too soon
      {100ms, snapshot(0, 20, 20), false},
      {110ms, snapshot(1, 30, 30), true},                     // a finished file
      {120ms, snapshot(1, 40, 40, CopyStage::verify), true},  // a stage change
      {130ms, snapshot(1, 50, 50, CopyStage::verify), false},
      {280ms, snapshot(1, 60, 60, CopyStage::verify), true},            // 0.15 s after the last published
      {290ms, snapshot(1, 70, 70, CopyStage::verify, "已完成"), true},  // the final one, even 0.01 s later
  };
  ProgressMeter meter;
  for (std::size_t i = 0; i < steps.size(); ++i)
    EXPECT_EQ(meter.accept(steps[i].progress, t0 + steps[i].at).has_value(), steps[i].published) << "step " << i;
  EXPECT_EQ(meter.expectedFileCopies(), 10);
}

TEST(ProgressMeter, SpeedAndRemainingTimeComeFromTheWindow) {
  ProgressMeter meter;
  auto first = meter.accept(snapshot(0, 0, 0), t0);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->speed, "计算中…");  // the first second of a job
  EXPECT_EQ(first->eta, "—");
  auto young = meter.accept(snapshot(1, 10'000'000, 10'000'000), t0 + 500ms);
  EXPECT_EQ(young->speed, "计算中…");
  EXPECT_EQ(young->eta, "—");
  // 80 MB written in 2 s; 160 MB processed of 400 MB: 240 MB left at 80 MB/s.
  auto later = meter.accept(snapshot(2, 160'000'000, 80'000'000), t0 + 2s);
  EXPECT_EQ(later->speed, "40.0 MB/s");
  EXPECT_EQ(later->eta, "约 0 分 3 秒（含校验）");
  EXPECT_DOUBLE_EQ(later->overall, 0.4);

  auto verify = meter.accept(snapshot(3, 200'000'000, 80'000'000, CopyStage::verify), t0 + 3s);
  EXPECT_EQ(verify->speed, "校验中");
  auto compatible =
      meter.accept(snapshot(4, 220'000'000, 80'000'000, CopyStage::verify, "校验阶段 · 兼容存储卷保存"), t0 + 4s);
  EXPECT_EQ(compatible->speed, "20.0 MB/s");  // 80 MB in the 4 s window
  auto done = meter.accept(snapshot(5, 220'000'000, 80'000'000, CopyStage::verify, "已完成"), t0 + 5s);
  ASSERT_TRUE(done);
  EXPECT_DOUBLE_EQ(done->overall, 1.0);
}

// The application runs in the user's locale; a German one writes "40,0" with printf.
TEST(ProgressMeter, TheSpeedIsWrittenWithAPointUnderAGermanLocale) {
  USE_GENERATED_LOCALE(german, "de_DE", "UTF-8");
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 40.0);
  ASSERT_STREQ(probe, "40,0");  // the locale is in effect
  ProgressMeter meter;
  meter.accept(snapshot(0, 0, 0), t0);
  EXPECT_EQ(meter.accept(snapshot(1, 160'000'000, 80'000'000), t0 + 2s)->speed, "40.0 MB/s");
  EXPECT_EQ(meter.accept(snapshot(2, 170'000'000, 81'000'000), t0 + 4s)->speed, "20.2 MB/s");
}

TEST(ProgressMeter, OldSamplesLeaveTheWindowAndStillBytesGiveNoTime) {
  ProgressMeter meter;
  meter.accept(snapshot(0, 0, 0), t0);
  meter.accept(snapshot(1, 100'000'000, 100'000'000), t0 + 1s);
  // At 10 s the first two samples are older than 8 s; only bytes since 9 s... none moved.
  auto stalled = meter.accept(snapshot(2, 100'000'000, 100'000'000), t0 + 10s);
  ASSERT_TRUE(stalled);
  EXPECT_EQ(stalled->eta, "—");
  auto moving = meter.accept(snapshot(3, 150'000'000, 150'000'000), t0 + 11s);
  EXPECT_EQ(moving->speed, "50.0 MB/s");  // window from 10 s: 50 MB in 1 s
}

TEST(ProgressMeter, TheWindowRunsOnTheGivenClockOnly) {
  // A wall-clock step cannot reach the meter: it sees only the steady times it is given.
  ProgressMeter meter;
  meter.accept(snapshot(0, 0, 0), t0);
  auto reading = meter.accept(snapshot(1, 40'000'000, 40'000'000), t0 + 1s);
  EXPECT_EQ(reading->speed, "40.0 MB/s");
}

TEST(ProgressMeter, TheReportStageKeepsTheLastAcceptedCountsAndDropsSpeedAndTime) {
  ProgressMeter meter;
  EXPECT_FALSE(meter.reportStage());  // nothing was published: nothing to keep on screen
  meter.accept(snapshot(0, 0, 0), t0);
  meter.accept(snapshot(9, 390'000'000, 200'000'000, CopyStage::verify), t0 + 2s);
  meter.accept(snapshot(9, 395'000'000, 200'000'000, CopyStage::verify), t0 + 2s + 10ms);  // dropped
  auto final = meter.accept(snapshot(10, 400'000'000, 200'000'000, CopyStage::verify, "已完成"), t0 + 3s);
  ASSERT_TRUE(final);
  EXPECT_EQ(final->eta, "约 0 分 0 秒（含校验）");  // the bytes are all counted, the reports are not
  auto stage = meter.reportStage();
  ASSERT_TRUE(stage);
  EXPECT_EQ(stage->progress.phase, "正在保存报告与校验清单…");
  EXPECT_EQ(stage->speed, "—");
  EXPECT_EQ(stage->eta, "—");
  EXPECT_EQ(stage->progress.completedFiles, 10);
  EXPECT_EQ(stage->progress.copiedBytes, 200'000'000);
  EXPECT_EQ(stage->progress.stage, CopyStage::verify);
  EXPECT_EQ(stage->overall, 1.0);
}

TEST(ProgressMeter, TheEstimateCoversEveryPassStillToComeAndGivesWayToTheReportStage) {
  // A job of 1 GB to one destination, a snapshot a second: copied at 100 MB/s for 10 s, then
  // verified at 50 MB/s (many small files) for 20 s. The time left counts the bytes of both
  // passes at the rate of the last 8 s; the report set after the engine's end has no bytes to
  // count, so its stage shows no time at all rather than one that has run out.
  constexpr std::int64_t MB = 1'000'000;
  const auto processedAt = [](int t) { return t <= 10 ? 100 * MB * t : 1000 * MB + 50 * MB * (t - 10); };
  struct Row {
    int at;
    const char* eta;
    const char* speed;
  };
  const std::vector<Row> rows{
      {0, "—", "计算中…"},
      {1, "约 0 分 19 秒（含校验）", "100.0 MB/s"},  // 1,900 MB left of both passes
      {10, "约 0 分 10 秒（含校验）", "100.0 MB/s"},
      {11, "约 0 分 11 秒（含校验）", "校验中"},  // the window still holds copy seconds
      {20, "约 0 分 10 秒（含校验）", "校验中"},  // 500 MB left at 50 MB/s
      {30, "约 0 分 0 秒（含校验）", "校验中"},   // the engine's final snapshot
  };
  ProgressMeter meter;
  std::map<int, ProgressReading> readings;
  for (int t = 0; t <= 30; ++t) {
    CopyProgress p = snapshot(t, processedAt(t), std::min<std::int64_t>(processedAt(t), 1000 * MB),
                              t <= 10 ? CopyStage::copy : CopyStage::verify, t == 30 ? "已完成" : "拷贝阶段");
    p.totalFiles = 30;
    p.totalBytes = 2000 * MB;
    auto reading = meter.accept(p, t0 + std::chrono::seconds(t));
    ASSERT_TRUE(reading) << t;  // a file finishes every second
    readings.emplace(t, *reading);
  }
  for (const Row& row : rows) {
    EXPECT_EQ(readings.at(row.at).eta, row.eta) << row.at << " s";
    EXPECT_EQ(readings.at(row.at).speed, row.speed) << row.at << " s";
  }
  const auto report = meter.reportStage();
  ASSERT_TRUE(report);
  EXPECT_EQ(report->progress.phase, "正在保存报告与校验清单…");
  EXPECT_EQ(report->eta, "—");
  EXPECT_EQ(report->speed, "—");
}

TEST(OverallFraction, IsCappedBeforeTheFinalSnapshotOnly) {
  struct Case {
    std::int64_t processed, total;
    const char* phase;
    double expected;
  };
  std::vector<Case> cases{
      {0, 0, "拷贝阶段", 0.0},      {50, 100, "拷贝阶段", 0.5}, {100, 100, "拷贝阶段", 0.99},
      {150, 100, "拷贝阶段", 0.99}, {100, 100, "已完成", 1.0},  {0, 0, "已完成", 1.0},
  };
  for (const auto& c : cases) {
    CopyProgress p;
    p.processedBytes = c.processed;
    p.totalBytes = c.total;
    p.phase = c.phase;
    EXPECT_DOUBLE_EQ(overallFraction(p), c.expected) << c.processed << "/" << c.total << " " << c.phase;
  }
}

TEST(RemainingTime, FormatsMinutesAndSecondsAndRefusesWhatCannotBeATime) {
  struct Case {
    double seconds;
    const char* text;
  };
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<Case> cases{
      {0, "0 分 0 秒"},
      {-0.0, "0 分 0 秒"},
      {125.2, "2 分 6 秒"},
      {59.01, "1 分 0 秒"},
      {3600, "60 分 0 秒"},
      {0.001, "0 分 1 秒"},
      {inf, "—"},
      {-inf, "—"},
      {std::nan(""), "—"},
      {-5, "—"},
      {4611686018427387904.0, "—"},
      {1e300, "—"},
      {4611686018427387904.0 / 2, "38430716820228232 分 32 秒"},
  };
  for (const auto& c : cases) EXPECT_EQ(remainingTime(c.seconds), c.text) << c.seconds;
}

}  // namespace
