// The workflow, queue and history pages in the real window offscreen: a queue file with a job
// of every status shows the rows the queue table gives, the row buttons change the queue file,
// a preset saved on the workflow page becomes a chip, a date picked in the popup is stored and
// read back by a restarted model, and the history page exports a report file and opens its
// folder (offered disabled for a report path it would not open).
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QQmlComponent>
#include <QQuickItem>
#include <QTest>

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "EventualChecks.h"
#include "Model/HistoryEntry.h"
#include "Model/QueueJob.h"
#include "QueueFile.h"
#include "RecordSamples.h"
#include "StorrowCore/JsonCoding.h"
#include "TempDir.h"
#include "Views/Pages/FilterDates.h"
#include "Views/Pages/QueuePage.h"
#include "Views/Pages/QueueRow.h"
#include "Views/Pages/WorkflowPage.h"
#include "Views/Theme/SymbolTable.h"
#include "Views/Theme/Theme.h"
#include "WindowHarness.h"
#include "WindowItems.h"

using namespace Quillmere;
using Page = StorrowModel::WorkspacePage;
using Status = QueueJob::Status;

namespace {

using ViewsTesting::findItem;

QQuickItem* named(QQuickItem* root, const QString& name) { return ViewsTesting::byName(root, name); }

bool shown(QQuickItem* item) {
  for (QQuickItem* at = item; at; at = at->parentItem())
    if (!at->isVisible()) return false;
  return true;
}

// The shown control whose accessible name is `name`.
QQuickItem* control(QQuickItem* root, const QString& name) {
  return findItem(root, [&](QQuickItem* item) {
    if (!shown(item)) return false;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(item);
    return iface && iface->text(QAccessible::Name) == name && iface->actionInterface();
  });
}

void press(QQuickItem* item) {
  ASSERT_NE(item, nullptr);
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(item);
  ASSERT_NE(iface, nullptr);
  ASSERT_NE(iface->actionInterface(), nullptr);
  iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

// Types the text into the focused field, one key event per character.
void typeText(QWindow* window, const QString& text) {
  for (QChar character : text)
    QTest::sendKeyEvent(QTest::Click, window, Qt::Key_unknown, QString(character), Qt::NoModifier);
}

using ViewsTesting::readJson;
using ViewsTesting::storedStatus;
using ViewsTesting::writeJson;

struct PagesWindow : ::testing::Test {
  // Every page here draws without a QML warning.
  ViewsTesting::MessageCollector messages;
  std::unique_ptr<ViewsTesting::WindowHarness> harness;
  QQuickItem* root = nullptr;

  void TearDown() override {
    QStringList problems;
    for (const QString& message : messages.messages())
      if (!message.contains(QLatin1String("XDG_RUNTIME_DIR"))) problems.append(message);
    EXPECT_TRUE(problems.isEmpty()) << problems.join("\n").toStdString();
  }

  void open(Page page, const std::function<void(const std::filesystem::path&)>& prepare = {}) {
    harness = std::make_unique<ViewsTesting::WindowHarness>(prepare);
    ASSERT_TRUE(harness->load());
    root = harness->window->contentItem();
    harness->model->setPage(page);
    QQuickItem* area = named(root, "pageArea");
    ASSERT_NE(area, nullptr);
    ASSERT_EVENTUALLY(area->property("item").value<QQuickItem*>() != nullptr);
    QTest::qWait(0);
  }
  // The state folder, once every save asked for so far is written.
  std::filesystem::path state() const {
    if (harness && harness->model) harness->model->waitForStateFiles();
    return harness->base.state();
  }
};

QueueJob job(const std::string& name, Status status) {
  auto made = ModelTesting::sampleJob(ModelTesting::sampleIdentifier(name), status);
  made.id = "J-" + name;
  made.source = "/media/alice/" + name;
  return made;
}

TEST_F(PagesWindow, QueueRowsShowWhatTheQueueTableSaysForEveryStatus) {
  std::vector<QueueJob> jobs;
  jobs.reserve(allQueueJobStatuses.size());
  for (Status status : allQueueJobStatuses) jobs.push_back(job(std::string(rawValue(status)), status));
  auto warned = job("warned", Status::completed);
  warned.detail = "警告：1 个同名不同内容的文件已跳过";
  warned.project.clear();
  warned.cameraLabel.clear();
  warned.cardLabel.clear();
  jobs.push_back(warned);
  open(Page::Queue, [&](const std::filesystem::path& state) { writeJson(state / "queue.json", queueToJson(jobs)); });

  // Jobs that were under way when the program ended come back interrupted.
  ASSERT_EVENTUALLY(named(root, "queueRow-J-running") != nullptr);
  EXPECT_EQ(named(named(root, "queueRow-J-running"), "statusLabel")->property("text").toString(), "已中断，可恢复");

  // Every status as it is while the program runs, then each row against the table.
  harness->model->setQueue(jobs);
  QQuickItem* list = named(root, "queueList");
  ASSERT_NE(list, nullptr);
  for (int index = 0; index < int(jobs.size()); ++index) {
    const auto& shownJob = jobs[std::size_t(index)];
    SCOPED_TRACE(shownJob.id);
    QueueRowView expected = presentQueueRow(shownJob, harness->model->history(), "");
    // The list makes the rows it shows.
    QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, 0));
    QQuickItem* row = nullptr;
    ASSERT_EVENTUALLY((row = named(root, "queueRow-" + expected.id)) != nullptr);
    EXPECT_EVENTUALLY(named(row, "statusLabel")->property("text").toString() == expected.statusLabel);
    EXPECT_EQ(named(row, "statusLabel")->property("text").toString(), expected.statusLabel);
    EXPECT_EQ(named(row, "statusLabel")->property("color").value<QColor>().rgba(),
              harness->presenters->theme().roleColor(expected.statusColor).rgba());
    EXPECT_EQ(named(row, "statusIcon")->property("color").value<QColor>().rgba(),
              harness->presenters->theme().roleColor(expected.iconColor).rgba());
    EXPECT_EQ(named(row, "statusIcon")->property("text").toString(), symbolGlyph(expected.iconName));
    EXPECT_EQ(named(row, "pauseButton")->isVisible(), expected.pauseShown);
    if (expected.pauseShown) {
      EXPECT_EQ(named(row, "pauseButton")->property("text").toString(), expected.pauseTitle);
    }
    EXPECT_EQ(named(row, "retryButton")->isVisible(), expected.retryShown);
    EXPECT_EQ(named(row, "deleteButton")->isEnabled(), expected.deleteEnabled);
    EXPECT_EQ(named(row, "cancelButton")->isVisible(), expected.cancelShown);
    EXPECT_FALSE(named(row, "liveBlock")->isVisible());
  }
  QQuickItem* warnedRow = named(root, "queueRow-J-warned");
  ASSERT_NE(warnedRow, nullptr);
  EXPECT_EQ(named(warnedRow, "statusLabel")->property("text").toString(), "完成（有跳过）");
  EXPECT_NE(findItem(warnedRow, [](QQuickItem* item) { return item->property("text").toString() == "未命名"; }),
            nullptr);
  EXPECT_NE(findItem(warnedRow, [](QQuickItem* item) { return item->property("text").toString() == "源目录名"; }),
            nullptr);
  // A queued job enables "运行队列"; while a job runs it is off and "停止全部" stays on.
  EXPECT_TRUE(named(root, "runQueueButton")->isEnabled());
  harness->model->setBusy(true);
  EXPECT_EVENTUALLY(!named(root, "runQueueButton")->isEnabled());
  EXPECT_TRUE(named(root, "stopAllButton")->isEnabled());
  harness->model->setBusy(false);
}

// Only the row whose job is busy and is the active job carries the live block: not a queued
// row, and not a running row of another history identifier. Its stage fraction is cut.
TEST_F(PagesWindow, OnlyTheActiveJobsRowShowsTheLiveBlock) {
  std::vector<QueueJob> jobs{job("active", Status::running), job("other", Status::running),
                             job("next", Status::queued)};
  open(Page::Queue);
  harness->model->setQueue(jobs);
  harness->model->setTransferStage(StorrowCore::CopyStage::copy);
  harness->model->setStageProgress(0.999);
  harness->model->setSpeed("12 MB/s");
  harness->model->setEta("00:10");
  harness->model->setCurrentFile("/media/alice/active/DCIM/IMG_0001.JPG");
  harness->model->setActiveJobID(QString::fromStdString(jobs[0].historyID));
  harness->presenters->queuePage().refresh();
  QQuickItem* active = nullptr;
  ASSERT_EVENTUALLY((active = named(root, "queueRow-J-active")) != nullptr);
  ASSERT_EVENTUALLY(named(active, "liveBlock")->isVisible());
  QQuickItem* percent = named(active, "livePercent");
  ASSERT_NE(percent, nullptr);
  EXPECT_EQ(percent->property("text").toString(), "99%");
  EXPECT_NE(findItem(active, [](QQuickItem* item) { return item->property("text").toString() == "拷贝阶段"; }),
            nullptr);
  EXPECT_NE(findItem(active, [](QQuickItem* item) { return item->property("text").toString() == "实时速度 12 MB/s"; }),
            nullptr);
  for (int index : {1, 2}) {
    QString id = "queueRow-" + QString::fromStdString(jobs[std::size_t(index)].id);
    QMetaObject::invokeMethod(named(root, "queueList"), "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, 0));
    QQuickItem* row = nullptr;
    ASSERT_EVENTUALLY((row = named(root, id)) != nullptr) << id.toStdString();
    EXPECT_FALSE(named(row, "liveBlock")->isVisible()) << id.toStdString();
    EXPECT_EQ(named(row, "livePercent"), nullptr) << id.toStdString();
  }
  QMetaObject::invokeMethod(named(root, "queueList"), "positionViewAtIndex", Q_ARG(int, 0), Q_ARG(int, 0));
  ASSERT_EVENTUALLY((active = named(root, "queueRow-J-active")) != nullptr);
  harness->model->setTransferStage(StorrowCore::CopyStage::verify);
  EXPECT_EVENTUALLY(
      findItem(active, [](QQuickItem* item) { return item->property("text").toString() == "校验阶段"; }) != nullptr);
  harness->model->setActiveJobID({});
}

TEST_F(PagesWindow, RowButtonsCancelDeleteAndRetryJobsInTheQueueFile) {
  std::vector<QueueJob> jobs{job("A", Status::interrupted), job("B", Status::cancelled), job("C", Status::queued)};
  open(Page::Queue, [&](const std::filesystem::path& state) { writeJson(state / "queue.json", queueToJson(jobs)); });
  ASSERT_EVENTUALLY(named(root, "queueRow-J-C") != nullptr);
  EXPECT_TRUE(named(root, "runQueueButton")->isEnabled());

  press(named(named(root, "queueRow-J-C"), "cancelButton"));
  EXPECT_EVENTUALLY(storedStatus(state(), "J-C") == "cancelled");
  EXPECT_EVENTUALLY(!named(named(root, "queueRow-J-C"), "cancelButton")->isVisible());
  EXPECT_EVENTUALLY(!named(root, "runQueueButton")->isEnabled());

  press(named(named(root, "queueRow-J-B"), "deleteButton"));
  EXPECT_EVENTUALLY(storedStatus(state(), "J-B").empty());
  EXPECT_EVENTUALLY(named(root, "queueRow-J-B") == nullptr);
  EXPECT_EQ(readJson(state() / "queue.json").size(), 2u);
  // The runner's message shows in the banner until it is dismissed.
  ASSERT_EVENTUALLY(named(root, "queueBanner")->isVisible());
  press(control(named(root, "queueBanner"), "关闭提示"));
  EXPECT_EVENTUALLY(!named(root, "queueBanner")->isVisible());
  EXPECT_TRUE(harness->model->message().isEmpty());

  // "重试 / 继续" queues the job again and starts the queue; the source is not there, so the
  // runner moves it on, but never back to interrupted.
  press(named(named(root, "queueRow-J-A"), "retryButton"));
  EXPECT_TRUE(harness->model->queueEnabled());
  EXPECT_EVENTUALLY(storedStatus(state(), "J-A") != "interrupted");
  harness->runner->stopAll();
}

TEST_F(PagesWindow, APresetSavedOnTheWorkflowPageBecomesAChipAndTheNameFieldStartsEmpty) {
  open(Page::Workflow);
  QQuickItem* field = named(root, "presetNameField");
  ASSERT_NE(field, nullptr);
  EXPECT_FALSE(named(root, "savePresetButton")->isEnabled());
  harness->window->requestActivate();
  field->forceActiveFocus();
  typeText(harness->window, QStringLiteral("  航拍双盘  "));
  ASSERT_EVENTUALLY(named(root, "savePresetButton")->isEnabled());
  press(named(root, "savePresetButton"));
  ASSERT_EVENTUALLY(named(root, "presetChip-航拍双盘") != nullptr);
  EXPECT_EQ(field->property("text").toString(), "");
  auto stored = readJson(state() / "presets.json");
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].at("name"), "航拍双盘");

  // An unsaved name is gone when the page is entered again.
  field->forceActiveFocus();
  typeText(harness->window, QStringLiteral("未保存"));
  ASSERT_EVENTUALLY(harness->presenters->workflowPage().editor()->presetName() == "未保存");
  harness->model->setPage(Page::Ingest);
  ASSERT_EVENTUALLY(named(root, "presetNameField") == nullptr);
  EXPECT_FALSE(harness->presenters->workflowPage().shown());
  harness->model->setPage(Page::Workflow);
  ASSERT_EVENTUALLY(named(root, "presetNameField") != nullptr);
  EXPECT_EQ(named(root, "presetNameField")->property("text").toString(), "");

  // The cross deletes at once and brings the empty text back.
  press(control(named(root, "presetChip-航拍双盘"), "删除预设 航拍双盘"));
  EXPECT_EVENTUALLY(readJson(state() / "presets.json").empty());
  EXPECT_EVENTUALLY(control(root, "删除预设 航拍双盘") == nullptr);
}

// The segmented copy mode, a category box and a text field each store their field at once.
TEST_F(PagesWindow, WorkflowControlsStoreTheirFieldsAsTheyAreUsed) {
  open(Page::Workflow);
  press(control(named(root, "modePicker"), "快速拷贝"));
  ASSERT_EVENTUALLY(harness->model->settings().mode == WorkflowMode::quick);
  EXPECT_EVENTUALLY(!named(root, "algorithmPicker")->isEnabled());
  EXPECT_EQ(named(root, "modeHint")->property("text").toString(), "快速模式只核对大小，不能证明内容一致。");
  EXPECT_EQ(named(root, "modeHint")->property("color").value<QColor>().rgba(),
            harness->presenters->theme().caution().rgba());
  press(control(named(root, "modePicker"), "安全校验"));
  ASSERT_EVENTUALLY(harness->model->settings().mode == WorkflowMode::safe);
  EXPECT_EVENTUALLY(named(root, "algorithmPicker")->isEnabled());
  EXPECT_EQ(named(root, "algorithmPicker")->property("currentText").toString(), "SHA-256");
  QQuickItem* quick = control(named(root, "modePicker"), "快速拷贝");
  QQuickItem* safe = control(named(root, "modePicker"), "安全校验");
  EXPECT_FALSE(quick->property("checked").toBool());
  EXPECT_TRUE(safe->property("checked").toBool());

  press(named(root, "category-RAW"));
  ASSERT_EVENTUALLY(harness->model->settings().categoryFilter == std::vector<std::string>{"RAW"});
  EXPECT_EVENTUALLY(named(root, "category-RAW")->property("checked").toBool());
  press(named(root, "category-RAW"));
  EXPECT_EVENTUALLY(harness->model->settings().categoryFilter.empty());

  QQuickItem* project = named(root, "field-project");
  ASSERT_NE(project, nullptr);
  harness->window->requestActivate();
  project->forceActiveFocus();
  typeText(harness->window, QStringLiteral("秋"));
  EXPECT_EVENTUALLY(harness->model->settings().project == "秋");
  EXPECT_EQ(readJson(state() / "settings.json").at("project"), "秋");
}

TEST_F(PagesWindow, ADatePickedInThePopupIsStoredAndReadBackAfterARestart) {
  open(Page::Workflow);
  QQuickItem* toggle = named(root, "dateRangeToggle");
  ASSERT_NE(toggle, nullptr);
  press(toggle);
  ASSERT_EVENTUALLY(harness->model->settings().modifiedAfter.has_value());
  QQuickItem* start = named(root, "startPicker");
  ASSERT_EVENTUALLY(shown(start));
  // The start of today: the popup opens on this month.
  QDate today = QDate::currentDate();
  press(start);
  QString dayName = QStringLiteral("day-%1-%2-%3").arg(today.year()).arg(today.month()).arg(15);
  QQuickItem* day = nullptr;
  ASSERT_EVENTUALLY((day = named(root, dayName)) != nullptr && shown(day));
  press(day);
  QDateTime wanted(QDate(today.year(), today.month(), 15), QTime(0, 0));
  ASSERT_EVENTUALLY(harness->model->settings().modifiedAfter == dateFromQt(wanted));
  EXPECT_EVENTUALLY(start->property("text").toString() == harness->presenters->workflowPage().dateText(wanted));

  // Through the model's settings bridge too: a JavaScript Date becomes a stored date.
  QQmlComponent bridge(harness->engine.get());
  bridge.setData(
      "import QtQuick\nimport Quillmere.Views\n"
      "QtObject { Component.onCompleted: Store.setSetting(\"modifiedBefore\", new Date(2026, 0, 2, 3, 4)) }",
      QUrl());
  std::unique_ptr<QObject> written(bridge.create());
  ASSERT_NE(written, nullptr) << bridge.errorString().toStdString();
  QDateTime end(QDate(2026, 1, 2), QTime(3, 4));
  EXPECT_EQ(harness->model->settings().modifiedBefore, dateFromQt(end));

  harness->model->waitForStateFiles();
  auto restarted = harness->base.make();
  EXPECT_EQ(restarted->settings().modifiedAfter, dateFromQt(wanted));
  EXPECT_EQ(restarted->settings().modifiedBefore, dateFromQt(end));
}

TEST_F(PagesWindow, TheHistoryPageExportsAReportAndOpensItsFolder) {
  const std::string id = "4C1D2B3A-9E8F-4A7B-8C6D-5E4F3A2B1C0D";
  const std::string bareID = "5C1D2B3A-9E8F-4A7B-8C6D-5E4F3A2B1C0D";
  const std::string strayID = "8C1D2B3A-9E8F-4A7B-8C6D-5E4F3A2B1C0D";
  // A report folder as the job runner leaves it (the artefacts' own contents are the report
  // writer's, tested with it; here they only have to arrive unchanged).
  std::filesystem::path reportJson;
  open(Page::History, [&](const std::filesystem::path& state) {
    reportJson = state / "Reports" / id / "report.json";
    TestSupport::writeFile(reportJson, "{}");
    TestSupport::writeFile(reportJson.parent_path() / "report.txt", "Fennoway 报告\n文件 3 个\n");
    TestSupport::writeFile(reportJson.parent_path() / "transfer.log", "copied DCIM/IMG_0001.JPG\n");
    auto reported = ModelTesting::sampleEntry(id, "已完成");
    reported.reportPath = reportJson.string();
    auto bare = ModelTesting::sampleEntry(bareID, "失败");
    // A report.json that history.json names outside the state folder's reports.
    auto strayJson = state.parent_path() / "elsewhere" / strayID / "report.json";
    TestSupport::writeFile(strayJson, "{}");
    auto stray = ModelTesting::sampleEntry(strayID, "已完成");
    stray.reportPath = strayJson.string();
    writeJson(state / "history.json", historyToJson({reported, bare, stray}));
  });
  QQuickItem* row = nullptr;
  ASSERT_EVENTUALLY((row = named(root, QString::fromStdString("historyRow-" + id))) != nullptr);
  QQuickItem* bare = named(root, QString::fromStdString("historyRow-" + bareID));
  ASSERT_NE(bare, nullptr);
  EXPECT_FALSE(named(bare, "exportButton")->isVisible());
  EXPECT_TRUE(named(bare, "retryEntryButton")->isEnabled());

  auto target = harness->base.temp / "导出" / "copy.txt";
  std::filesystem::create_directories(target.parent_path());
  harness->base.panels->saveAnswers = {target};
  press(named(row, "exportButton"));
  QStringList items;
  ASSERT_EVENTUALLY(control(root, "传输日志…") != nullptr);
  for (const char* label : {"JSON 校验报告…", "PDF 交付报告…", "TXT 文本报告…", "文件校验清单…",
                            "MHL 1.1 清单（如已生成）…", "传输日志…", "打开全部报告所在目录"})
    EXPECT_NE(control(root, QString::fromUtf8(label)), nullptr) << label;
  press(control(root, "TXT 文本报告…"));
  EXPECT_EVENTUALLY(std::filesystem::exists(target));
  EXPECT_EQ(TestSupport::readFile(target), TestSupport::readFile(reportJson.parent_path() / "report.txt"));
  EXPECT_TRUE(harness->model->message().isEmpty()) << harness->model->message().toStdString();

  QTest::qWait(0);
  press(named(row, "exportButton"));
  ASSERT_EVENTUALLY(control(root, "打开全部报告所在目录") != nullptr);
  press(control(root, "打开全部报告所在目录"));
  ASSERT_EVENTUALLY(harness->openedFolders.size() == 1u);
  EXPECT_EQ(harness->openedFolders[0], QUrl::fromLocalFile(QString::fromStdString(reportJson.parent_path().string())));

  // The stray entry's menu offers the folder disabled, also to a screen reader; pressing it
  // opens nothing.
  ASSERT_EVENTUALLY(control(root, "打开全部报告所在目录") == nullptr);
  QQuickItem* stray = named(root, QString::fromStdString("historyRow-" + strayID));
  ASSERT_NE(stray, nullptr);
  press(named(stray, "exportButton"));
  QQuickItem* folderItem = nullptr;
  ASSERT_EVENTUALLY((folderItem = control(root, "打开全部报告所在目录")) != nullptr);
  EXPECT_FALSE(folderItem->isEnabled());
  EXPECT_TRUE(QAccessible::queryAccessibleInterface(folderItem)->state().disabled);
  EXPECT_TRUE(control(root, "传输日志…")->isEnabled());
  press(folderItem);
  EXPECT_EQ(harness->openedFolders.size(), 1u);
}

// A job's start adds its entry above the rows and changes only the others' enabled states, and
// its end changes its own row: every row keeps its delegate, so the control that had the
// keyboard focus keeps it.
TEST_F(PagesWindow, TheHistoryRowsKeepTheirItemsAndFocusAcrossAJob) {
  const std::string id = "6C1D2B3A-9E8F-4A7B-8C6D-5E4F3A2B1C0D";
  const std::string jobID = "7C1D2B3A-9E8F-4A7B-8C6D-5E4F3A2B1C0D";
  open(Page::History, [&](const std::filesystem::path& state) {
    auto reported = ModelTesting::sampleEntry(id, "失败");
    reported.reportPath = (state / "Reports" / id / "report.json").string();
    writeJson(state / "history.json", historyToJson({reported}));
  });
  QQuickItem* row = nullptr;
  ASSERT_EVENTUALLY((row = named(root, QString::fromStdString("historyRow-" + id))) != nullptr);
  QQuickItem* exportButton = named(row, "exportButton");
  ASSERT_NE(exportButton, nullptr);
  harness->window->requestActivate();
  exportButton->forceActiveFocus();
  ASSERT_TRUE(exportButton->hasActiveFocus());

  harness->model->setBusy(true);
  harness->model->addHistoryEntry(ModelTesting::sampleEntry(jobID, "进行中"));
  QQuickItem* running = nullptr;
  ASSERT_EVENTUALLY((running = named(root, QString::fromStdString("historyRow-" + jobID))) != nullptr);
  EXPECT_EQ(named(root, QString::fromStdString("historyRow-" + id)), row);
  EXPECT_FALSE(named(row, "retryEntryButton")->isEnabled());
  harness->model->changeHistoryEntry(jobID, [](HistoryEntry& entry) { entry.status = "已完成"; });
  harness->model->setBusy(false);
  QTest::qWait(0);
  EXPECT_EQ(named(root, QString::fromStdString("historyRow-" + jobID)), running);
  EXPECT_EQ(named(running, "outcomeStatus")->property("text").toString(), QString::fromUtf8("已完成"));
  EXPECT_EQ(named(root, QString::fromStdString("historyRow-" + id)), row);
  EXPECT_TRUE(named(row, "retryEntryButton")->isEnabled());
  EXPECT_TRUE(exportButton->hasActiveFocus());
}

}  // namespace
