// The queue row table: status, warning detail and active job decide the icon, the label, their
// colours and which of pause, retry, delete and cancel a row offers; the label chips fall back
// to fixed texts; the header buttons follow busy and the statuses in the queue.
#include <gtest/gtest.h>

#include "RecordSamples.h"
#include "Views/Pages/QueueRow.h"
#include "Views/Pages/SkeletonDateFormatter.h"

using namespace Quillmere;
using Status = QueueJob::Status;

namespace {

// Unless a caller passes its own detail, the text carries no warning, so tests that vary only the
// status get that status's own icon and label. H-1 is the identifier that active jobs and history
// entries are matched against further down.
QueueJob job(Status status, const std::string& detail = "等待开始") {
  auto j = ModelTesting::sampleJob("H-1", status);
  j.detail = detail;
  return j;
}

// The history is empty and no job is active here, so only status and detail can shape the row.
// That is why even a running job shows no live block and why delete depends on the status alone.
TEST(QueueRow, EachStatusWithAndWithoutWarningShowsItsRow) {
  struct Case {
    Status status;
    bool warning;
    const char* icon;
    const char* color;  // icon and label: orange, else accent icon and muted label
    const char* label;
    const char* pause;  // empty: no pause button
    bool retry;
    bool deletable;
    bool cancel;
  };
  // The warning rows keep the buttons of their plain counterparts: a running job with a warning
  // turns orange and reads as finished with skips, yet still offers pause and cancel and refuses
  // delete.
  const Case cases[] = {
      {Status::queued, false, "rectangle.stack", "", "排队中", "", false, true, true},
      {Status::running, false, "arrow.triangle.2.circlepath", "", "拷贝中", "暂停", false, false, true},
      {Status::paused, false, "arrow.triangle.2.circlepath", "", "已暂停", "继续", false, false, true},
      {Status::waitingForMedia, false, "arrow.triangle.2.circlepath", "", "等待设备重连", "", true, false, true},
      {Status::interrupted, false, "rectangle.stack", "", "已中断，可恢复", "", true, true, true},
      {Status::completed, false, "checkmark.circle.fill", "", "已完成", "", false, true, false},
      {Status::failed, false, "exclamationmark.circle", "orange", "失败", "", true, true, true},
      {Status::cancelled, false, "rectangle.stack", "", "已取消", "", true, true, false},
      // A warning detail overrides icon, label and colour whatever the status.
      {Status::queued, true, "exclamationmark.triangle.fill", "orange", "完成（有跳过）", "", false, true, true},
      {Status::running, true, "exclamationmark.triangle.fill", "orange", "完成（有跳过）", "暂停", false, false, true},
      {Status::completed, true, "exclamationmark.triangle.fill", "orange", "完成（有跳过）", "", false, true, false},
      {Status::failed, true, "exclamationmark.triangle.fill", "orange", "完成（有跳过）", "", true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(rawValue(c.status)) + (c.warning ? " with warning" : ""));
    auto row = presentQueueRow(job(c.status, c.warning ? "警告：2 个同名文件内容不同，已跳过。" : "等待开始"), {}, "");
    EXPECT_EQ(row.iconName, c.icon);
    bool orange = std::string(c.color) == "orange";
    EXPECT_EQ(row.iconColor, orange ? "orange" : "accent");
    EXPECT_EQ(row.statusColor, orange ? "orange" : "muted");
    EXPECT_EQ(row.statusLabel, QString::fromUtf8(c.label));
    EXPECT_EQ(row.pauseShown, *c.pause != '\0');
    EXPECT_EQ(row.pauseTitle, QString::fromUtf8(c.pause));
    EXPECT_EQ(row.retryShown, c.retry);
    EXPECT_EQ(row.deleteEnabled, c.deletable);
    // These three statuses are the ones the table marks as not deletable, so the help text has to
    // switch to the stop-first wording exactly where delete is off.
    bool busy = c.status == Status::running || c.status == Status::paused || c.status == Status::waitingForMedia;
    EXPECT_EQ(row.deleteHelp,
              QString::fromUtf8(busy ? "请先停止任务，再从列表删除" : "仅删除队列项，保留已拷贝文件、历史与报告"));
    EXPECT_EQ(row.cancelShown, c.cancel);
    EXPECT_FALSE(row.liveShown);
  }
}

TEST(QueueRow, AWarningEndsWhenTheJobIsQueuedAgainWithAnotherDetail) {
  auto warned = job(Status::completed, "警告：跳过 1 个文件");
  EXPECT_EQ(presentQueueRow(warned, {}, "").statusLabel, QString::fromUtf8("完成（有跳过）"));
  // The status change alone would not end the warning: in the table above a queued job with a
  // warning detail still reads as finished with skips. Replacing the detail is what brings the
  // queued label and icon back.
  warned.status = Status::queued;
  warned.detail = "将复核已完成文件，重拷未完成文件";
  auto row = presentQueueRow(warned, {}, "");
  EXPECT_EQ(row.statusLabel, QString::fromUtf8("排队中"));
  EXPECT_EQ(row.iconName, "rectangle.stack");
  // Only the beginning counts.
  EXPECT_EQ(presentQueueRow(job(Status::failed, "错误 警告：x"), {}, "").statusLabel, QString::fromUtf8("失败"));
}

TEST(QueueRow, TheActiveJobAloneCarriesTheLiveBlockAndCannotBeDeleted) {
  struct Case {
    Status status;
    const char* active;
    bool live;
    bool deletable;
  };
  // Either of two conditions blocks delete, while the live block needs both. Running with H-2
  // active stays undeletable because it is busy, but has no live block; failed with H-1 active is
  // undeletable through the identifier alone, since the same status with no active job can be
  // deleted.
  const Case cases[] = {
      {Status::running, "H-1", true, false},
      {Status::paused, "H-1", true, false},
      {Status::waitingForMedia, "H-1", true, false},
      {Status::running, "H-2", false, false},  // running, but another job is the active one
      {Status::queued, "H-1", false, false},   // the active identifier on a row that is not busy
      {Status::failed, "H-1", false, false},
      {Status::failed, "", false, true},
      {Status::queued, "H-2", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(rawValue(c.status)) + " active " + c.active);
    auto row = presentQueueRow(job(c.status), {}, c.active);
    EXPECT_EQ(row.liveShown, c.live);
    EXPECT_EQ(row.deleteEnabled, c.deletable);
  }
}

TEST(QueueRow, ACompletedJobOffersRetryOnlyWhenItsHistoryEntrySkippedFiles) {
  auto entry = [](const std::string& id, const std::string& status) { return ModelTesting::sampleEntry(id, status); };
  struct Case {
    std::vector<HistoryEntry> history;
    bool retry;
  };
  // The job's own detail is plain in each case, so retry can only come from the history. The last
  // case puts an entry without skips first: a lookup that stopped at the first H-1 would answer
  // false.
  const Case cases[] = {
      {{}, false},
      {{entry("H-1", "已完成")}, false},
      {{entry("H-1", "完成（有跳过）")}, true},
      {{entry("H-2", "完成（有跳过）")}, false},
      {{entry("H-1", "已完成"), entry("H-1", "完成（有跳过）")}, true},  // any entry of that id
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(presentQueueRow(job(Status::completed), cases[i].history, "").retryShown, cases[i].retry);
  }
}

TEST(QueueRow, ChipsFallBackToFixedTextsAndShowTheModeInCapitals) {
  auto j = job(Status::queued);
  j.project.clear();
  j.cameraLabel.clear();
  j.cardLabel.clear();
  auto row = presentQueueRow(j, {}, "");
  EXPECT_EQ(row.project, QString::fromUtf8("未命名"));
  EXPECT_EQ(row.camera, QString::fromUtf8("未指定"));
  EXPECT_EQ(row.card, QString::fromUtf8("源目录名"));
  j.project = "太行山";
  j.cameraLabel = "A";
  j.cardLabel = "01";
  row = presentQueueRow(j, {}, "");
  EXPECT_EQ(row.project, QString::fromUtf8("太行山"));
  EXPECT_EQ(row.camera, "A");
  EXPECT_EQ(row.card, "01");

  using V = StorrowCore::VerificationMode;
  // The chip takes the mode's name in capitals, not the workflow picker's label: xxh64 shows as
  // XXH64 here, while the picker lists XXHash64.
  const std::pair<V, const char*> modes[] = {
      {V::sha256, "SHA256"}, {V::md5, "MD5"}, {V::xxh64, "XXH64"}, {V::blake3, "BLAKE3"}, {V::quick, "QUICK"}};
  for (auto [mode, text] : modes) {
    j.configuration.verify = mode;
    EXPECT_EQ(presentQueueRow(j, {}, "").verify, text);
  }
}

TEST(QueueRow, TitleDestinationsAndCreationTime) {
  auto j = job(Status::queued);
  // The trailing slash must not leave the title empty: the last named folder is used, while the
  // source line keeps the path as stored. The bare root has no such folder, so its title below is
  // the path itself.
  j.source = "/media/alice/EOS_DIGITAL/";
  j.targets = {"/mnt/primary", "/mnt/backup 2"};
  j.namespace_ = "2026.12.16/EOS_DIGITAL";
  auto row = presentQueueRow(j, {}, "");
  EXPECT_EQ(row.title, "EOS_DIGITAL");
  EXPECT_EQ(row.source, "/media/alice/EOS_DIGITAL/");
  EXPECT_EQ(row.destinations, (QStringList{QString::fromUtf8("↳ /mnt/primary / 2026.12.16/EOS_DIGITAL"),
                                           QString::fromUtf8("↳ /mnt/backup 2 / 2026.12.16/EOS_DIGITAL")}));
  // The text depends on the machine's locale and zone, so it is compared with the formatter's own
  // result instead of a literal. The check for a non-empty text is needed because two empty texts
  // would also be equal.
  EXPECT_EQ(row.createdText, SkeletonDateFormatter::format(j.createdAt, "MMMdjmm"));
  EXPECT_FALSE(row.createdText.isEmpty());
  j.source = "/";
  EXPECT_EQ(presentQueueRow(j, {}, "").title, "/");
  j.source = "/media/alice/卡 01";
  EXPECT_EQ(presentQueueRow(j, {}, "").title, QString::fromUtf8("卡 01"));
}

TEST(QueueHeader, RunNeedsAQueuedJobAndNoBusyOneStopNeedsSomethingToStop) {
  struct Case {
    bool busy;
    std::vector<Status> statuses;
    bool run;
    bool stop;
  };
  // Run needs a queued job and an idle model, so running plus queued with busy set gives false.
  // Stop is offered when busy, even over an empty queue, or when a job is queued, paused or
  // waiting for media. An interrupted job counts for neither.
  const Case cases[] = {
      {false, {}, false, false},
      {true, {}, false, true},
      {false, {Status::queued}, true, true},
      {true, {Status::running, Status::queued}, false, true},
      {false, {Status::completed, Status::failed, Status::cancelled, Status::interrupted}, false, false},
      {false, {Status::waitingForMedia}, false, true},
      {false, {Status::paused}, false, true},
      {false, {Status::running}, false, false},  // a running row without a busy model stops nothing
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    std::vector<QueueJob> queue;
    for (auto status : cases[i].statuses) queue.push_back(job(status));
    EXPECT_EQ(canRunQueue(cases[i].busy, queue), cases[i].run);
    EXPECT_EQ(canStopAll(cases[i].busy, queue), cases[i].stop);
  }
}

TEST(QueueLiveBlock, TheStageLabelAndTheCutPercentage) {
  EXPECT_EQ(stageLabel("copy"), QString::fromUtf8("拷贝阶段"));
  for (const char* stage : {"verify", "size", "Copy", ""}) EXPECT_EQ(stageLabel(stage), QString::fromUtf8("校验阶段"));
  // The fraction is cut, not rounded: 0.999 is 99.9 percent and shows 99%, so 100% appears only
  // from 1.0 on. Values outside 0 to 1 are held to the ends, and a NaN, which fails every ordered
  // comparison, has to come out as 0%.
  const std::pair<double, const char*> percents[] = {{0.0, "0%"},   {0.999, "99%"}, {0.5, "50%"},        {1.0, "100%"},
                                                     {1.7, "100%"}, {-0.2, "0%"},   {std::nan(""), "0%"}};
  for (auto [fraction, text] : percents) EXPECT_EQ(stagePercentText(fraction), text) << fraction;
}

}  // namespace
