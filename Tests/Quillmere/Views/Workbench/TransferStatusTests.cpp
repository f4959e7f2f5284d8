// The transfer-status block: every job state's icon, colour, controls and captions.
#include <gtest/gtest.h>

#include "Views/Workbench/TransferStatus.h"

namespace Quillmere {
namespace {

using StorrowCore::CopyStage;

// Gives the tables one idle starting point: each test copies it and sets just the fields its rows
// vary, so a row's outcome can be traced to those fields. Speed and remaining time are dashes
// here, and the busy rows expect the same dashes back behind their captions.
TransferStatusInput baseInput() {
  TransferStatusInput input;
  input.phase = QStringLiteral("等待开始");
  input.speed = QStringLiteral("—");
  input.eta = QStringLiteral("—");
  input.transferStage = StorrowCore::CopyStage::copy;
  // The eject rows depend on the first path: the button is expected just where the completed
  // card's path equals a listed source path character for character.
  input.sourcePaths = {"/media/u/CARD", "/data/shoot"};
  return input;
}

// One row of the state table. The members down to retryable are fed into the input and the rest
// are compared with the view. Rows are filled by position, and swapping two neighbouring bools
// still compiles, so a new member has to be added at the same place in each row.
struct StateCase {
  const char* name;
  bool busy, paused, stopping, success;
  const char* phase;
  // card decides whether the input names a completed card at all; retryable goes straight into
  // hasRetryableJob and comes back as showRetry in each row, even beside a success.
  bool card, retryable;
  // Expected.
  const char* symbol;
  bool accent;
  // Busy rows expect the current file, success the report text, and the phase 拷贝未完成 the repair
  // hint. The remaining rows fall back to the ready text, including the skipped-conflicts one, so
  // a retryable job alone does not bring the repair hint.
  const char* statusText;
  // Eject needs both a finished success and an offered card: the running row with a card expects
  // none. The controls show in the busy rows, paused and stopping included, but stopping disables
  // them.
  bool eject, retry, controls, controlsEnabled;
  const char* pauseSymbol;
  const char* pauseHelp;
  bool companion;
};

// Runs each job state through transferStatus and compares the resulting view. Symbols, texts and
// button flags are checked together because they have to change together when a state is added.
TEST(TransferStatus, StateTable) {
  const StateCase cases[] = {
      {"idle", false, false, false, false, "等待开始", false, false, "circle.dashed", false,
       "准备好数据源与目标后，即可开始拷贝", false, false, false, false, "pause.fill", "暂停拷贝", false},
      {"idle with retryable job", false, false, false, false, "等待开始", false, true, "circle.dashed", false,
       "准备好数据源与目标后，即可开始拷贝", false, true, false, false, "pause.fill", "暂停拷贝", false},
      {"running", true, false, false, false, "正在拷贝", false, false, "arrow.down.right.circle", true,
       "DCIM/100/A001.MP4", false, false, true, true, "pause.fill", "暂停拷贝", false},
      {"running, card offered", true, false, false, false, "正在拷贝", true, false, "arrow.down.right.circle", true,
       "DCIM/100/A001.MP4", false, false, true, true, "pause.fill", "暂停拷贝", false},
      {"paused", true, true, false, false, "已暂停", false, false, "arrow.down.right.circle", true, "DCIM/100/A001.MP4",
       false, false, true, true, "play.fill", "继续拷贝", false},
      {"stopping", true, false, true, false, "正在停止", false, false, "arrow.down.right.circle", true,
       "DCIM/100/A001.MP4", false, false, true, false, "pause.fill", "暂停拷贝", false},
      {"success", false, false, false, true, "拷贝完成", false, false, "checkmark.circle.fill", true,
       "报告已保存，可在拷贝记录中导出", false, false, false, false, "pause.fill", "暂停拷贝", true},
      {"success, card offered", false, false, false, true, "拷贝完成", true, true, "checkmark.circle.fill", true,
       "报告已保存，可在拷贝记录中导出", true, true, false, false, "pause.fill", "暂停拷贝", true},
      {"failed", false, false, false, false, "拷贝未完成", false, true, "circle.dashed", false,
       "任务未完成，可修复问题后重试；已完成文件会重新校验", false, true, false, false, "pause.fill", "暂停拷贝",
       false},
      {"conflicts skipped", false, false, false, false, "拷贝完成（有跳过）", false, true, "circle.dashed", false,
       "准备好数据源与目标后，即可开始拷贝", false, true, false, false, "pause.fill", "暂停拷贝", false},
      {"cancelled", false, false, false, false, "已终止", false, false, "circle.dashed", false,
       "准备好数据源与目标后，即可开始拷贝", false, false, false, false, "pause.fill", "暂停拷贝", false},
  };
  for (const auto& c : cases) {
    auto input = baseInput();
    input.busy = c.busy;
    input.paused = c.paused;
    input.stopping = c.stopping;
    input.success = c.success;
    input.phase = QString::fromUtf8(c.phase);
    // Set for idle and finished rows too, which shows that a file name left over from a job does
    // not reach the status text once the job is no longer busy.
    input.currentFile = QStringLiteral("DCIM/100/A001.MP4");
    if (c.card) input.completedCardPath = "/media/u/CARD";
    input.hasRetryableJob = c.retryable;
    auto view = transferStatus(input);
    SCOPED_TRACE(c.name);
    EXPECT_EQ(view.statusSymbol, QString::fromUtf8(c.symbol));
    EXPECT_EQ(view.statusAccent, c.accent);
    EXPECT_EQ(view.phase, QString::fromUtf8(c.phase));
    EXPECT_EQ(view.statusText, QString::fromUtf8(c.statusText));
    EXPECT_EQ(view.showEject, c.eject);
    EXPECT_EQ(view.showRetry, c.retry);
    EXPECT_EQ(view.showJobControls, c.controls);
    EXPECT_EQ(view.jobControlsEnabled, c.controlsEnabled);
    EXPECT_EQ(view.pauseSymbol, QString::fromUtf8(c.pauseSymbol));
    EXPECT_EQ(view.pauseHelp, QString::fromUtf8(c.pauseHelp));
    EXPECT_EQ(view.showCompanion, c.companion);
    // The remaining time is tied to busy in both directions: present for the running, paused and
    // stopping rows, empty for the others.
    EXPECT_EQ(view.remainingText.isEmpty(), !c.busy);
    if (c.busy) {
      EXPECT_EQ(view.speedText, QStringLiteral("实时速度  —"));
      EXPECT_EQ(view.remainingText, QStringLiteral("预计剩余 —"));
    }
  }
}

// Separates showing the button from enabling it. While an eject runs the button stays visible but
// disabled, with the title for work in progress.
TEST(TransferStatus, EjectOnlyForAListedCardAndDisabledWhileEjecting) {
  struct Case {
    const char* card;
    bool ejecting;
    bool shown, enabled;
    const char* title;
  };
  const Case cases[] = {
      {"/media/u/CARD", false, true, true, "推出卡"},
      {"/media/u/CARD", true, true, false, "正在推出…"},
      {"/media/u/CARD/", false, false, false, "推出卡"},  // exact path only
      {"/media/u/GONE", false, false, false, "推出卡"},   // the card left the list
  };
  for (const auto& c : cases) {
    auto input = baseInput();
    // Success is held true because the state table expects no eject button without it; the rows
    // then differ just in the card path and the running eject.
    input.success = true;
    input.completedCardPath = c.card;
    input.ejectingCard = c.ejecting;
    auto view = transferStatus(input);
    EXPECT_EQ(view.showEject, c.shown) << c.card << c.ejecting;
    EXPECT_EQ(view.ejectEnabled, c.enabled) << c.card << c.ejecting;
    EXPECT_EQ(view.ejectTitle, QString::fromUtf8(c.title));
  }
}

// Two fractions are at work: stageProgress gives the percentage beside the caption and progress
// gives the overall figure in the counts. In the first row 0.999 and 0.3 become 99% and 30%, so a
// swapped pair would show. The stage picks both the caption and the verb before the counts.
TEST(TransferStatus, StageCaptionsPercentagesAndCounts) {
  struct Case {
    CopyStage stage;
    double stageProgress, progress;
    int completed, planned;
    const char* caption;
    const char* percent;
    const char* counts;
  };
  const Case cases[] = {
      {CopyStage::copy, 0.999, 0.3, 12, 40, "拷贝进度", "99%", "拷贝 12 / 40 · 总体 30%"},
      {CopyStage::verify, 1.0, 0.999, 40, 40, "校验进度", "100%", "校验 40 / 40 · 总体 99%"},
      {CopyStage::size, 0.5, 0.5, 1, 2, "整理进度", "50%", "处理 1 / 2 · 总体 50%"},
      {CopyStage::size, 0.0, 0.0, 0, 0, "整理进度", "0%", ""},  // nothing planned: no counts
      // 0.29 and 0.57 are stored just below their value; they still show 29 and 57.
      {CopyStage::copy, 0.29, 0.57, 3, 7, "拷贝进度", "29%", "拷贝 3 / 7 · 总体 57%"},
      // Values outside 0...1 are held to it.
      {CopyStage::copy, -0.2, 1.7, 1, 1, "拷贝进度", "0%", "拷贝 1 / 1 · 总体 100%"},
      {CopyStage::copy, std::nan(""), 0.0, 1, 1, "拷贝进度", "0%", "拷贝 1 / 1 · 总体 0%"},
  };
  for (const auto& c : cases) {
    auto input = baseInput();
    input.busy = true;
    input.transferStage = c.stage;
    input.stageProgress = c.stageProgress;
    input.progress = c.progress;
    input.completedCount = c.completed;
    input.plannedCount = c.planned;
    auto view = transferStatus(input);
    EXPECT_EQ(view.stageCaption, QString::fromUtf8(c.caption)) << StorrowCore::rawValue(c.stage);
    EXPECT_EQ(view.stagePercent, QString::fromUtf8(c.percent)) << c.stageProgress;
    EXPECT_EQ(view.countsText, QString::fromUtf8(c.counts)) << c.progress;
    // These bounds also catch a NaN that was passed through, since any ordered comparison with NaN
    // is false and both lines would fail.
    EXPECT_GE(view.stageFraction, 0.0);
    EXPECT_LE(view.stageFraction, 1.0);
  }
  // After a job the counts stay with its last values, and no remaining time shows.
  auto after = baseInput();
  // busy stays unset here, which is what removes the remaining time, while the counts still come
  // from the stage in baseInput, hence the 拷贝 prefix.
  after.success = true;
  after.completedCount = 40;
  after.plannedCount = 40;
  after.progress = 1.0;
  auto view = transferStatus(after);
  EXPECT_EQ(view.countsText, QStringLiteral("拷贝 40 / 40 · 总体 100%"));
  EXPECT_TRUE(view.remainingText.isEmpty());
}

// Percentages are cut, not rounded, so 100 is reached just by a complete job: 0.9999 gives 99. A
// bare cast would go too low, though: 0.29 times 100 is slightly under 29 in a double and would
// show 28, which is why the sweep over 0 to 100 is there.
TEST(TransferStatus, WholePercentTruncates) {
  const std::pair<double, int> cases[] = {{0.0, 0},  {0.004, 0},  {0.01, 1},    {0.1, 10},  {0.3, 30},
                                          {0.7, 70}, {0.999, 99}, {0.9999, 99}, {1.0, 100}, {0.145, 14}};
  for (const auto& [fraction, percent] : cases) EXPECT_EQ(wholePercent(fraction), percent) << fraction;
  // Every whole percent stored as a double shows as itself.
  for (int i = 0; i <= 100; ++i) EXPECT_EQ(wholePercent(i / 100.0), i) << i;
}

// A job that is not the selected source's with today's destinations: its verdict names its
// own source and the page offers no retry of it; the selected source's own job reads as is.
TEST(TransferStatus, AJobOfAnotherSourceOrOtherDestinationsNamesItsSource) {
  // foreign is the name of the job's source when that job does not belong to the current
  // selection; phase is what goes in and phaseShown what the page should display.
  struct Case {
    const char* name;
    bool busy, success;
    const char* phase;
    const char* foreign;
    const char* phaseShown;
    const char* statusText;
    bool retry;
  };
  // A foreign finished job gets its name put before the phase and loses retry. A foreign failure
  // also drops the repair hint for the ready text, while a foreign success keeps the report text.
  // A running job ignores the name altogether.
  const Case cases[] = {
      {"own verified job", false, true, "所选范围的全部副本已通过 XXH64 校验", "",
       "所选范围的全部副本已通过 XXH64 校验", "报告已保存，可在拷贝记录中导出", true},
      {"another card's verified job", false, true, "所选范围的全部副本已通过 XXH64 校验", "CARD_A",
       "上一任务 · CARD_A：所选范围的全部副本已通过 XXH64 校验", "报告已保存，可在拷贝记录中导出", false},
      {"own failed job", false, false, "拷贝未完成", "", "拷贝未完成",
       "任务未完成，可修复问题后重试；已完成文件会重新校验", true},
      {"failed job of other destinations", false, false, "拷贝未完成", "CARD_A", "上一任务 · CARD_A：拷贝未完成",
       "准备好数据源与目标后，即可开始拷贝", false},
      // A running job's phase is its own; the running block names its current file.
      {"running job of another card", true, false, "正在拷贝", "CARD_A", "正在拷贝", "DCIM/A.MOV", true},
  };
  for (const auto& c : cases) {
    auto input = baseInput();
    input.busy = c.busy;
    input.success = c.success;
    input.phase = QString::fromUtf8(c.phase);
    input.currentFile = QStringLiteral("DCIM/A.MOV");
    // True for each row, so a row that expects no retry can owe it just to the foreign source.
    input.hasRetryableJob = true;
    input.plannedCount = 24;
    input.completedCount = 24;
    input.foreignJobSource = QString::fromUtf8(c.foreign);
    auto view = transferStatus(input);
    EXPECT_EQ(view.phase, QString::fromUtf8(c.phaseShown)) << c.name;
    EXPECT_EQ(view.statusText, QString::fromUtf8(c.statusText)) << c.name;
    EXPECT_EQ(view.showRetry, c.retry) << c.name;
  }
}

}  // namespace
}  // namespace Quillmere
