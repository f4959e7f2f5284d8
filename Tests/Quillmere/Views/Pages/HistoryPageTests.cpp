// The history page's presenter over a real model: rows follow the history and busy, one change
// at a time and with the texts of the row table, the export menu's items reach the two export
// operations, "打开全部报告所在目录" opens the report folder through the opener and is offered
// only for a report the model keeps, and "载入重试" waits for the running job.
#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QLocale>
#include <QSignalSpy>

#include <algorithm>
#include <optional>

#include <gtest/gtest.h>

#include "Model/GadgetMap.h"
#include "PageHarness.h"
#include "RecordSamples.h"
#include "Views/Pages/HistoryPage.h"
#include "Views/Pages/SkeletonDateFormatter.h"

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
  // The rows offer the folder only where it opens one.
  EXPECT_EQ(page.rows()->value(0, "reportFolderEnabled"), true);
  EXPECT_EQ(page.rows()->value(1, "reportFolderEnabled"), false);
  EXPECT_EQ(page.rows()->value(2, "reportFolderEnabled"), false);
  EXPECT_EQ(page.rows()->value(2, "exports").toList().size(), 6);

  page.openReportFolder("E-1");
  page.openReportFolder("E-2");   // no report: nothing
  page.openReportFolder("E-3");   // outside the report folders: nothing
  page.openReportFolder("NONE");  // no entry: nothing
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_TRUE(opened[0].isLocalFile());
  EXPECT_EQ(opened[0].toLocalFile().toStdString(), folder.string());

  // A job that ends with its report set: its row now offers the folder.
  p.model->changeHistoryEntry(
      "E-2", [&](HistoryEntry& e) { e.reportPath = (p.h.state() / "Reports" / "E-2" / "report.json").string(); });
  EXPECT_EQ(page.rows()->value(1, "reportFolderEnabled"), true);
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

// Sets the TZ variable, which the system's time zone is read from first, while alive.
class ScopedTimeZoneVariable {
 public:
  explicit ScopedTimeZoneVariable(const char* zone) {
    if (qEnvironmentVariableIsSet("TZ")) saved_ = qgetenv("TZ");
    set(zone);
  }
  ~ScopedTimeZoneVariable() {
    if (saved_)
      qputenv("TZ", *saved_);
    else
      qunsetenv("TZ");
  }
  void set(const char* zone) { qputenv("TZ", zone); }

 private:
  std::optional<QByteArray> saved_;
};

// Every row, role by role, as the row table makes it from the model's entry now.
void expectRowsAsTheTableMakesThem(HistoryPage& page, const StorrowModel& model) {
  HistoryRowListModel* rows = page.rows();
  ASSERT_EQ(rows->rowCount(), static_cast<int>(model.history().size()));
  const auto names = rows->roleNames();
  for (int i = 0; i < rows->rowCount(); ++i) {
    const auto& entry = model.history()[static_cast<std::size_t>(i)];
    auto expected = presentHistoryRow(entry, model.busy(), model.storedReportPath(entry).has_value());
    for (auto role = names.cbegin(); role != names.cend(); ++role)
      ASSERT_EQ(rows->data(rows->index(i), role.key()), gadgetRole(expected, role.key()))
          << "row " << i << " " << role.value().toStdString();
  }
}

// The roles of these names, in increasing order.
QList<int> historyRolesNamed(HistoryPage& page, std::initializer_list<const char*> names) {
  QList<int> roles;
  for (const char* name : names) roles.append(page.rows()->roleNames().key(name));
  std::sort(roles.begin(), roles.end());
  return roles;
}

// One dataChanged announcement: its first and last row and its roles in increasing order.
struct Announcement {
  int first;
  int last;
  QList<int> roles;
  friend bool operator==(const Announcement&, const Announcement&) = default;
};

std::vector<Announcement> announcements(QSignalSpy& spy) {
  std::vector<Announcement> out;
  for (const auto& arguments : spy) {
    auto roles = arguments[2].value<QList<int>>();
    std::sort(roles.begin(), roles.end());
    out.push_back({arguments[0].toModelIndex().row(), arguments[1].toModelIndex().row(), roles});
  }
  spy.clear();
  return out;
}

// A job's start and end change one entry or add one, and busy only the enabled states: the
// other rows stay as they are, with the view's selection and current row on the same entry.
TEST(HistoryPage, AJobsStartAndEndAnnounceOnlyWhatChanged) {
  PageHarness p;
  HistoryPage page(*p.model, {});
  HistoryRowListModel* rows = page.rows();
  QAbstractItemModelTester tester(rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
  p.model->setHistory({ModelTesting::sampleEntry("E-1", "已完成"), ModelTesting::sampleEntry("E-2", "失败"),
                       ModelTesting::sampleEntry("E-3", "已中断")});
  expectRowsAsTheTableMakesThem(page, *p.model);  // every row has been shown
  QItemSelectionModel selection(rows);
  selection.setCurrentIndex(rows->index(1), QItemSelectionModel::ClearAndSelect);
  QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
  QSignalSpy inserted(rows, &QAbstractItemModel::rowsInserted);
  QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);

  p.model->setBusy(true);
  EXPECT_EQ(announcements(changed), (std::vector<Announcement>{{0, 2, historyRolesNamed(page, {"retryEnabled"})}}));
  p.model->addHistoryEntry(ModelTesting::sampleEntry("E-4", "进行中"));
  ASSERT_EQ(inserted.size(), 1);
  EXPECT_EQ(inserted[0][1].toInt(), 0);
  EXPECT_EQ(inserted[0][2].toInt(), 0);
  EXPECT_EQ(rows->value(0, "id"), "E-4");
  EXPECT_TRUE(announcements(changed).empty());
  expectRowsAsTheTableMakesThem(page, *p.model);

  // The job ends with a report: the outcome's texts, the detail and the export menu change.
  p.model->changeHistoryEntry("E-4", [](HistoryEntry& e) {
    e.status = "已完成";
    e.detail = "3 个文件副本已拷贝";
    e.reportPath = "/state/Reports/E-4/report.json";
  });
  EXPECT_EQ(
      announcements(changed),
      (std::vector<Announcement>{
          {0, 0, historyRolesNamed(page, {"iconName", "iconColor", "status", "statusColor", "detail", "exports"})}}));
  // A change that no text of the row shows announces nothing.
  p.model->changeHistoryEntry("E-4", [](HistoryEntry& e) { e.sourceVolumeUUID = "3A5F-1B2C"; });
  EXPECT_TRUE(announcements(changed).empty());
  p.model->setBusy(false);
  EXPECT_EQ(announcements(changed), (std::vector<Announcement>{{0, 3, historyRolesNamed(page, {"retryEnabled"})}}));

  EXPECT_EQ(resets.size(), 0);
  ASSERT_EQ(selection.selectedRows().size(), 1);
  EXPECT_EQ(selection.selectedRows()[0].row(), 2);
  EXPECT_EQ(selection.currentIndex().row(), 2);
  EXPECT_EQ(rows->value(2, "id"), "E-2");
  expectRowsAsTheTableMakesThem(page, *p.model);

  // A history replaced as a whole resets the rows.
  QSignalSpy rowsChanged(&page, &HistoryPage::rowsChanged);
  p.model->setHistory({});
  EXPECT_EQ(resets.size(), 1);
  EXPECT_TRUE(page.empty());
  EXPECT_GE(rowsChanged.size(), 1);
}

// A long history makes no row's texts until a view asks for them, and scrolling through all of
// it keeps a bounded number; rows made again after that, and rows changed that no view had
// asked for, read as the row table makes them.
TEST(HistoryPage, RowsAreMadeWhenAskedForAndABoundedNumberIsKept) {
  PageHarness p;
  std::vector<HistoryEntry> entries;
  for (int i = 0; i < 2000; ++i) {
    entries.push_back(ModelTesting::sampleEntry("E-" + std::to_string(i), i % 3 ? "已完成" : "失败"));
    entries.back().count = i;
  }
  p.model->setHistory(entries);
  HistoryPage page(*p.model, {});
  HistoryRowListModel* rows = page.rows();
  EXPECT_EQ(rows->madeRowCount(), 0u);
  EXPECT_EQ(rows->value(1500, "id"), "E-1500");
  EXPECT_EQ(rows->madeRowCount(), 1u);
  QAbstractItemModelTester tester(rows, QAbstractItemModelTester::FailureReportingMode::Fatal);

  std::size_t most = 0;
  for (int i = 0; i < rows->rowCount(); ++i) {
    ASSERT_EQ(rows->value(i, "summary"), historySummary(p.model->history()[static_cast<std::size_t>(i)]));
    most = std::max(most, rows->madeRowCount());
  }
  EXPECT_LE(most, 256u);
  p.model->changeHistoryEntry("E-7", [](HistoryEntry& e) { e.status = "已完成"; });
  p.model->setBusy(true);
  p.model->addHistoryEntry(ModelTesting::sampleEntry("E-new", "进行中"));
  expectRowsAsTheTableMakesThem(page, *p.model);
}

// The rows read the system's time zone once per change, not per row: a new zone shows in
// every date at the next change of the history or of busy.
TEST(HistoryPage, DatesFollowTheSystemTimeZoneAtTheNextChange) {
  ScopedTimeZoneVariable zone("Asia/Shanghai");
  PageHarness p;
  HistoryPage page(*p.model, {});
  p.model->setHistory({ModelTesting::sampleEntry("E-1", "已完成"), ModelTesting::sampleEntry("E-2", "失败")});
  auto in = [&](const char* timeZone) {
    return SkeletonDateFormatter::format(p.model->history()[1].date, "yMMMdjmm",
                                         {QLocale().name().toStdString(), timeZone});
  };
  EXPECT_EQ(page.rows()->value(1, "dateText"), in("Asia/Shanghai"));
  QSignalSpy changed(page.rows(), &QAbstractItemModel::dataChanged);
  zone.set("America/New_York");
  p.model->setBusy(true);
  EXPECT_EQ(announcements(changed), (std::vector<Announcement>{{0, 1, historyRolesNamed(page, {"dateText"})},
                                                               {0, 1, historyRolesNamed(page, {"retryEnabled"})}}));
  EXPECT_EQ(page.rows()->value(1, "dateText"), in("America/New_York"));
  EXPECT_NE(in("America/New_York"), in("Asia/Shanghai"));
}

}  // namespace
