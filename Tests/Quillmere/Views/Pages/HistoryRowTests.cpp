// The history row table: the status text decides icon and colours, the summary counts files,
// bytes and destinations, the export menu exists only with a report, and "载入重试" waits for
// the running job.
#include <gtest/gtest.h>

#include "RecordSamples.h"
#include "Views/Pages/HistoryRow.h"
#include "Views/Pages/SkeletonDateFormatter.h"

using namespace Quillmere;

namespace {

// Feeds hand-built entries to the functions that turn a history entry into display texts and
// compares the results field by field. Each test starts from a sample entry and overwrites the
// fields it is about. The two flags of presentHistoryRow stand for a running job and for a report
// path the model keeps; passing them directly lets these tests run without a model.
TEST(HistoryRow, TheStatusTextDecidesIconAndColours) {
  struct Case {
    const char* status;
    const char* icon;
    const char* iconColor;
    const char* statusColor;
  };
  // Two statuses have their own icon and any other text shares the exclamation mark. The icon and
  // text colours are separate: a failed row has an orange icon but muted text.
  const Case cases[] = {
      {"已完成", "checkmark.circle.fill", "accent", "accent"},
      {"进行中", "arrow.triangle.2.circlepath", "orange", "muted"},
      {"完成（有跳过）", "exclamationmark.circle", "orange", "muted"},
      {"失败", "exclamationmark.circle", "orange", "muted"},
      {"已终止", "exclamationmark.circle", "orange", "muted"},
      {"已中断", "exclamationmark.circle", "orange", "muted"},
      {"已完成 ", "exclamationmark.circle", "orange", "muted"},  // compared exactly
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    auto row = presentHistoryRow(ModelTesting::sampleEntry("E-1", c.status), false, false);
    EXPECT_EQ(row.iconName, c.icon);
    EXPECT_EQ(row.iconColor, c.iconColor);
    EXPECT_EQ(row.status, QString::fromUtf8(c.status));
    EXPECT_EQ(row.statusColor, c.statusColor);
  }
}

TEST(HistoryRow, TheSummaryCountsFilesBytesAndDestinations) {
  struct Case {
    std::int64_t count;
    std::int64_t bytes;
    std::vector<std::string> targets;
    const char* summary;
  };
  // Sizes use decimal units: 31,910,000,000 bytes read as 31.91 GB. Zero reads "0 B" while 300
  // reads "300 字节", and the count 1204 has no thousands separator.
  const Case cases[] = {
      {0, 0, {}, "已记录 0 个源文件 · 0 B · 0 个目标"},
      {3, 300, {"/mnt/a"}, "已记录 3 个源文件 · 300 字节 · 1 个目标"},
      {1204, 31'910'000'000, {"/mnt/a", "/mnt/b"}, "已记录 1204 个源文件 · 31.91 GB · 2 个目标"},
  };
  for (const auto& c : cases) {
    auto entry = ModelTesting::sampleEntry("E-1", "已完成");
    entry.count = c.count;
    entry.bytes = c.bytes;
    entry.targets = c.targets;
    EXPECT_EQ(historySummary(entry), QString::fromUtf8(c.summary));
  }
}

TEST(HistoryRow, TheExportMenuNeedsAReportAndRetryWaitsForTheRunningJob) {
  auto entry = ModelTesting::sampleEntry("E-1", "失败");
  // Cleared explicitly so that the case does not depend on what the sample entry holds.
  entry.reportPath.reset();
  auto row = presentHistoryRow(entry, false, false);
  EXPECT_TRUE(row.exports.empty());
  EXPECT_FALSE(row.reportFolderEnabled);
  EXPECT_TRUE(row.retryEnabled);

  entry.reportPath = "/state/Reports/E-1/report.json";
  row = presentHistoryRow(entry, true, true);
  EXPECT_FALSE(row.retryEnabled);
  EXPECT_TRUE(row.reportFolderEnabled);
  // The comparison includes the order of the items. The second string is the format key that the
  // page's exportItem takes.
  std::vector<HistoryExportItem> expected{{QString::fromUtf8("JSON 校验报告…"), "json"},
                                          {QString::fromUtf8("PDF 交付报告…"), "pdf"},
                                          {QString::fromUtf8("TXT 文本报告…"), "txt"},
                                          {QString::fromUtf8("文件校验清单…"), "checksums"},
                                          {QString::fromUtf8("MHL 1.1 清单（如已生成）…"), "mhl"},
                                          {QString::fromUtf8("传输日志…"), "log"}};
  EXPECT_EQ(row.exports, expected);

  // A report path the model refuses keeps the menu (its exports say there is no report) but
  // offers no folder to open.
  row = presentHistoryRow(entry, false, false);
  // The menu depends on the entry having a path, the folder on the third argument, so the same
  // entry can have one without the other.
  EXPECT_EQ(row.exports, expected);
  EXPECT_FALSE(row.reportFolderEnabled);
}

TEST(HistoryRow, LinesOfTheRow) {
  auto entry = ModelTesting::sampleEntry("E-1", "已完成");
  entry.source = "/media/alice/DJI_001";
  entry.targets = {"/mnt/a", "/mnt/b"};
  entry.namespace_ = "2026.12.16/DJI_001";
  entry.detail.clear();
  auto row = presentHistoryRow(entry, false, false);
  EXPECT_EQ(row.title, "DJI_001");
  EXPECT_EQ(row.detail, "");  // the empty detail line stays a line
  // One line per target, in the order of the targets, each followed by the entry's namespace_.
  EXPECT_EQ(row.destinations, (QStringList{QString::fromUtf8("↳ /mnt/a / 2026.12.16/DJI_001"),
                                           QString::fromUtf8("↳ /mnt/b / 2026.12.16/DJI_001")}));
  // Computed with the formatter rather than written out, because the text varies with locale and
  // time zone.
  EXPECT_EQ(row.dateText, SkeletonDateFormatter::format(entry.date, "yMMMdjmm"));
}

}  // namespace
