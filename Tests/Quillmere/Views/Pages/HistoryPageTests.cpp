// The history page's presenter over a real model: rows follow the history and busy, the export
// menu's items reach the two export operations, "打开全部报告所在目录" opens the report folder
// through the opener, and "载入重试" waits for the running job.
#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

#include "PageHarness.h"
#include "RecordSamples.h"
#include "Views/Pages/HistoryPage.h"

using namespace Quillmere;
using PageTesting::PageHarness;

namespace {

TEST(HistoryPage, RowsFollowTheHistoryAndBusy) {
  PageHarness p;
  std::vector<QUrl> opened;
  HistoryPage page(*p.model, [&](const QUrl& url) { opened.push_back(url); });
  QAbstractItemModelTester tester(page.rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  EXPECT_TRUE(page.empty());

  auto withReport = ModelTesting::sampleEntry("E-1", "已完成");
  withReport.reportPath = (p.h.state() / "Reports" / "E-1" / "report.json").string();
  auto without = ModelTesting::sampleEntry("E-2", "失败");
  p.model->setHistory({withReport, without});
  ASSERT_EQ(page.rows()->rowCount(), 2);
  EXPECT_EQ(page.rows()->value(0, "exports").toList().size(), 6);
  EXPECT_EQ(page.rows()->value(0, "exports").toList()[3].toMap().value("format"), "checksums");
  EXPECT_TRUE(page.rows()->value(1, "exports").toList().isEmpty());
  EXPECT_EQ(page.rows()->value(1, "retryEnabled"), true);
  EXPECT_EQ(page.rows()->value(0, "summary"), QString::fromUtf8("已记录 3 个源文件 · 300 字节 · 1 个目标"));

  p.model->setBusy(true);
  EXPECT_EQ(page.rows()->value(1, "retryEnabled"), false);
  page.retry("E-2");
  EXPECT_TRUE(p.model->queue().empty());
  p.model->setBusy(false);
  page.retry("E-2");
  EXPECT_EQ(p.model->queue().size(), 1u);
  EXPECT_EQ(p.model->page(), StorrowModel::WorkspacePage::Queue);
  page.goToIngest();
  EXPECT_EQ(p.model->page(), StorrowModel::WorkspacePage::Ingest);
}

TEST(HistoryPage, OpeningTheReportFolderUsesTheFolderOfReportJson) {
  PageHarness p;
  std::vector<QUrl> opened;
  HistoryPage page(*p.model, [&](const QUrl& url) { opened.push_back(url); });
  auto withReport = ModelTesting::sampleEntry("E-1", "已完成");
  auto folder = p.h.state() / "Reports" / "E-1 报告";
  withReport.reportPath = (folder / "report.json").string();
  // A path history.json names elsewhere is never opened.
  auto elsewhere = ModelTesting::sampleEntry("E-3", "已完成");
  elsewhere.reportPath = "/etc/passwd";
  p.model->setHistory({withReport, ModelTesting::sampleEntry("E-2", "失败"), elsewhere});

  page.openReportFolder("E-1");
  page.openReportFolder("E-2");   // no report: nothing
  page.openReportFolder("E-3");   // outside the report folders: nothing
  page.openReportFolder("NONE");  // no entry: nothing
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_TRUE(opened[0].isLocalFile());
  EXPECT_EQ(opened[0].toLocalFile().toStdString(), folder.string());
}

TEST(HistoryPage, ExportItemsReachTheirOperations) {
  PageHarness p;
  HistoryPage page(*p.model, {});
  auto entry = ModelTesting::sampleEntry("1F0C7A52-6B1E-4E0E-9C58-3D4A0B2B9F11", "已完成");
  entry.reportPath = (p.h.state() / "Reports" / "1F0C7A52-6B1E-4E0E-9C58-3D4A0B2B9F11" / "report.json").string();
  p.model->setHistory({entry});
  page.exportItem(QString::fromStdString(entry.id), "json");
  page.exportItem(QString::fromStdString(entry.id), "pdf");
  page.exportItem(QString::fromStdString(entry.id), "mhl");
  // All three panels were cancelled; the first is the JSON report's own.
  ASSERT_EQ(p.h.panels->shown.size(), 3u);
  EXPECT_EQ(p.h.panels->shown[0], (std::pair<std::string, std::string>{"导出校验报告", "Fennoway-1F0C7A52.json"}));
  EXPECT_EQ(p.h.panels->shown[1], (std::pair<std::string, std::string>{"", "Fennoway-1F0C7A52.pdf"}));
  EXPECT_EQ(p.h.panels->shown[2], (std::pair<std::string, std::string>{"", "Fennoway-1F0C7A52.mhl"}));
  EXPECT_TRUE(p.model->message().isEmpty());
}

}  // namespace
