// Real jobs run from the queue page of the real window offscreen, through the real runner and
// engine, pressed through the rows' accessible actions: a job held mid-copy by a stalled
// source (the FUSE test file system) is paused, continued and cancelled from its row, with the
// queue file on disk following each press and the live block bound to the running job; a
// finished job is deleted from the queue, and the history page then lists it and exports each
// file of its real report set byte for byte through the save panel.
#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QMessageBox>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CameraShoots.h"
#include "EventualChecks.h"
#include "FuseMount.h"
#include "HandClock.h"
#include "Platform/QtAlerts.h"
#include "QueueFile.h"
#include "TempDir.h"
#include "Views/Shell/QuitRules.h"
#include "WindowHarness.h"
#include "WindowItems.h"
#include "WindowScreenshot.h"

using namespace Quillmere;
using Page = StorrowModel::WorkspacePage;
namespace fs = std::filesystem;

namespace {

using TestSupport::FuseMount;
using ViewsTesting::findItem;
using ViewsTesting::storedJob;
using ViewsTesting::storedStatus;

constexpr std::size_t MiB = 1024 * 1024;

QQuickItem* named(QQuickItem* root, const QString& name) { return ViewsTesting::byName(root, name); }
QString textOf(QQuickItem* item) { return item ? item->property("text").toString() : QStringLiteral("<none>"); }

bool shown(QQuickItem* item) { return item && ViewsTesting::shownOnScreen(item); }

// The shown control (button or menu item) whose accessible name is `name`.
QQuickItem* control(QQuickItem* root, const QString& name) {
  return findItem(root, [&](QQuickItem* item) {
    if (!ViewsTesting::shownOnScreen(item)) return false;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(item);
    return iface && iface->text(QAccessible::Name) == name && iface->actionInterface();
  });
}

// Some item below `root` shows exactly this text.
bool showsText(QQuickItem* root, const QString& text) {
  return findItem(root, [&](QQuickItem* item) {
           return ViewsTesting::shownOnScreen(item) && item->property("text").toString() == text;
         }) != nullptr;
}

using ViewsTesting::saveScreenshot;

struct QueueJobWindow : ::testing::Test {
  // The pages draw every state of a real job without a QML warning.
  ViewsTesting::MessageCollector messages;
  TestSupport::TempDir backing;
  std::unique_ptr<FuseMount> card;  // outlives the harness: the runner's worker may read from it
  ViewsTesting::HandClock clock;
  std::unique_ptr<ViewsTesting::WindowHarness> harness;
  QQuickItem* root = nullptr;
  fs::path out;

  void SetUp() override {
    harness = std::make_unique<ViewsTesting::WindowHarness>(
        nullptr, ViewsTesting::WindowSeams{.ejector = nullptr, .steadyNow = clock.function()});
    ASSERT_TRUE(harness->load());
    root = harness->window->contentItem();
    out = harness->base.temp / "out";
    fs::create_directories(out);
    auto settings = harness->model->settings();
    settings.targets = {{out.string()}};
    harness->model->setSettings(settings);
    harness->model->setPage(Page::Queue);
    ASSERT_EVENTUALLY(named(root, "runQueueButton") != nullptr);
  }
  void TearDown() override {
    // A worker held in a read must be let go before the runner waits for it.
    if (card) card->setFaults({});
    if (harness && harness->model->busy()) {
      harness->runner->stopAll();
      EXPECT_TRUE(TARNWICK_WAIT_FOR(!harness->model->busy(), 60'000));
    }
    harness.reset();
    QStringList problems;
    // The offscreen platform says so when a widget dialog (the quit question) is shown.
    for (const QString& message : messages.messages())
      if (!message.contains(QLatin1String("XDG_RUNTIME_DIR")) && !message.contains(QLatin1String("propagateSizeHints")))
        problems.append(message);
    EXPECT_TRUE(problems.isEmpty()) << problems.join("\n").toStdString();
  }

  // The state folder, once every save asked for so far is written.
  fs::path state() const {
    if (harness && harness->model) harness->model->waitForStateFiles();
    return harness->base.state();
  }

  // Queues `source` with the saved settings and returns the job's id.
  std::string enqueue(const fs::path& source) {
    harness->model->addSource(QString::fromStdString(source.string()));
    EXPECT_TRUE(TARNWICK_WAIT_FOR(harness->model->scanCompleted(), 30'000));
    harness->runner->enqueueSelectedSources();
    EXPECT_TRUE(TARNWICK_WAIT_FOR(harness->model->queue().size() == 1, 5000));
    return harness->model->queue().empty() ? std::string() : harness->model->queue().front().id;
  }
  QQuickItem* row(const std::string& id) { return named(root, QString::fromStdString("queueRow-" + id)); }
  // A card of four 16 MiB photos on the FUSE test file system, queued once; the job's id.
  std::string enqueueFuseCard() {
    ViewsTesting::writeShoot(backing / "A001", 4, 16 * MiB);
    card = std::make_unique<FuseMount>(backing.path());
    return enqueue(*card / "A001");
  }
};

TEST_F(QueueJobWindow, ARunningJobIsPausedContinuedAndCancelledFromItsRowAndThenDeleted) {
  if (!FuseMount::available()) GTEST_SKIP() << "FUSE not available: " << FuseMount::unavailableReason();
  const std::string id = enqueueFuseCard();
  ASSERT_FALSE(id.empty());
  const std::string historyID = harness->model->queue().front().historyID;
  EXPECT_EQ(storedStatus(state(), id), "queued");
  // The rows are made anew as the queue changes: each look finds the current one.
  auto jobRow = [&] { return row(id); };
  auto inRow = [&](const char* name) { return named(jobRow(), QString::fromLatin1(name)); };
  ASSERT_EVENTUALLY(jobRow() != nullptr);
  EXPECT_EQ(textOf(inRow("statusLabel")), "排队中");
  EXPECT_FALSE(inRow("liveBlock")->isVisible());

  // The source stalls after 24 MiB, in the second file: the job stands mid-copy for as long
  // as the test needs.
  card->setFaults({.holdReadsAfter = 24 * MiB});
  ASSERT_TRUE(ViewsTesting::press(named(root, "runQueueButton")));
  ASSERT_TRUE(harness->model->busy());
  EXPECT_TRUE(harness->model->queueEnabled());
  ASSERT_EVENTUALLY_WITHIN(card->heldReads() > 0, 30'000);
  EXPECT_EVENTUALLY(storedStatus(state(), id) == "running");
  EXPECT_EVENTUALLY_EQ(textOf(inRow("statusLabel")), QStringLiteral("拷贝中"));
  // Only now, and only in this row, the live block: stage, bar, file, speed, share and time.
  ASSERT_EVENTUALLY(inRow("liveBlock")->isVisible());
  EXPECT_EVENTUALLY(showsText(jobRow(), QStringLiteral("拷贝阶段")));
  EXPECT_EVENTUALLY(textOf(inRow("livePercent")) != "0%");
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^[1-9][0-9]?%$")).match(textOf(inRow("livePercent"))).hasMatch())
      << textOf(inRow("livePercent")).toStdString();
  EXPECT_EVENTUALLY(findItem(jobRow(), [](QQuickItem* item) {
                      return item->property("text").toString().endsWith(QStringLiteral(".JPG")) &&
                             item->property("text").toString().contains(QStringLiteral("IMG_"));
                    }) != nullptr);
  EXPECT_TRUE(showsText(jobRow(), QStringLiteral("实时速度 ") + harness->model->speed()));
  EXPECT_EQ(textOf(inRow("pauseButton")), "暂停");
  EXPECT_FALSE(inRow("deleteButton")->isEnabled());
  EXPECT_FALSE(named(root, "runQueueButton")->isEnabled());
  EXPECT_TRUE(named(root, "stopAllButton")->isEnabled());
  saveScreenshot(harness->window, "queue-running");

  ASSERT_TRUE(ViewsTesting::press(inRow("pauseButton")));
  ASSERT_EVENTUALLY(harness->model->paused());
  EXPECT_EVENTUALLY(storedStatus(state(), id) == "paused");
  EXPECT_EQ(storedJob(state(), id).at("detail"), "已暂停 · 保持设备连接");
  EXPECT_EVENTUALLY_EQ(textOf(inRow("statusLabel")), QStringLiteral("已暂停"));
  EXPECT_EVENTUALLY_EQ(textOf(inRow("pauseButton")), QStringLiteral("继续"));
  EXPECT_TRUE(inRow("liveBlock")->isVisible());
  EXPECT_FALSE(inRow("deleteButton")->isEnabled());
  saveScreenshot(harness->window, "queue-paused");

  ASSERT_TRUE(ViewsTesting::press(inRow("pauseButton")));
  ASSERT_EVENTUALLY(!harness->model->paused());
  EXPECT_EVENTUALLY(storedStatus(state(), id) == "running");
  EXPECT_EQ(storedJob(state(), id).at("detail"), "继续拷贝与校验");
  EXPECT_EVENTUALLY_EQ(textOf(inRow("pauseButton")), QStringLiteral("暂停"));

  // Cancelling the running job stops the engine at its next check, once the read returns.
  ASSERT_TRUE(ViewsTesting::press(inRow("cancelButton")));
  EXPECT_TRUE(harness->model->stopping());
  card->setFaults({});
  ASSERT_EVENTUALLY_WITHIN(!harness->model->busy(), 60'000);
  EXPECT_EVENTUALLY(storedStatus(state(), id) == "cancelled");
  EXPECT_EVENTUALLY_EQ(textOf(inRow("statusLabel")), QStringLiteral("已取消"));
  EXPECT_FALSE(inRow("liveBlock")->isVisible());
  EXPECT_FALSE(inRow("cancelButton")->isVisible());
  EXPECT_FALSE(inRow("pauseButton")->isVisible());
  EXPECT_TRUE(inRow("deleteButton")->isEnabled());
  EXPECT_FALSE(harness->model->success());
  ASSERT_FALSE(harness->model->history().empty());
  EXPECT_EQ(harness->model->history().front().id, historyID);
  EXPECT_EQ(harness->model->history().front().status, "已终止");
  saveScreenshot(harness->window, "queue-cancelled");

  // Deleting keeps what was copied and the history, and says so.
  const auto copied = ViewsTesting::copiedNames(out);
  ASSERT_TRUE(ViewsTesting::press(inRow("deleteButton")));
  EXPECT_EVENTUALLY(storedJob(state(), id).is_null());
  EXPECT_TRUE(ViewsTesting::readJson(state() / "queue.json").empty());
  EXPECT_EVENTUALLY(jobRow() == nullptr);
  EXPECT_EVENTUALLY(shown(named(root, "queueEmpty")));
  EXPECT_EVENTUALLY(shown(named(root, "queueBanner")));
  EXPECT_TRUE(
      showsText(named(root, "queueBanner"), QStringLiteral("已从任务列表移除；已拷贝文件、历史记录与报告保留。")));
  EXPECT_EQ(ViewsTesting::copiedNames(out), copied);
  bool inHistory = false;
  for (const auto& entry : ViewsTesting::readJson(state() / "history.json")) inHistory |= entry.at("id") == historyID;
  EXPECT_TRUE(inHistory);
}

// Ctrl+Q while the first of two queued jobs copies, answered "终止任务并退出" in the real
// question: the running job ends cancelled and the application quits once; the job behind it
// stays queued in the queue file, for the queue to start after the next start.
TEST_F(QueueJobWindow, QuittingDuringAJobCancelsItAndLeavesTheNextJobQueued) {
  if (!FuseMount::available()) GTEST_SKIP() << "FUSE not available: " << FuseMount::unavailableReason();
  const std::string first = enqueueFuseCard();
  ASSERT_FALSE(first.empty());
  harness->runner->enqueueSelectedSources();
  ASSERT_EQ(harness->model->queue().size(), 2u);
  const std::string second = harness->model->queue().back().id;
  int terminations = 0;
  QuitRules rules(*harness->model,
                  QuitRules::forRunner(
                      *harness->runner,
                      [] { return QtAlerts::confirmStopAndQuit() ? QuitAnswer::stopAndQuit : QuitAnswer::keepCopying; },
                      [&] { ++terminations; }));
  harness->onQuit = [&] { rules.requestQuit(); };

  card->setFaults({.holdReadsAfter = 24 * MiB});
  ASSERT_TRUE(ViewsTesting::press(named(root, "runQueueButton")));
  ASSERT_EVENTUALLY_WITHIN(card->heldReads() > 0, 30'000);
  EXPECT_EVENTUALLY(storedStatus(state(), first) == "running");
  EXPECT_EQ(storedStatus(state(), second), "queued");

  // The question is modal: a person presses its stop button once it is up.
  QStringList asked;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    for (QAbstractButton* button : box->buttons()) asked.append(button->text());
    for (QAbstractButton* button : box->buttons())
      if (button->text() == QStringLiteral("终止任务并退出")) {
        answer.stop();
        button->click();
        return;
      }
  });
  answer.start(10);
  QTest::keyClick(harness->window, Qt::Key_Q, Qt::ControlModifier);
  ASSERT_EVENTUALLY(harness->model->stopping());
  EXPECT_TRUE(asked.contains(QStringLiteral("继续拷贝"))) << asked.join(", ").toStdString();
  EXPECT_EQ(terminations, 0);
  card->setFaults({});
  ASSERT_EVENTUALLY_WITHIN(!harness->model->busy(), 60'000);
  EXPECT_EVENTUALLY(storedStatus(state(), first) == "cancelled");
  EXPECT_EQ(storedStatus(state(), second), "queued");
  EXPECT_EQ(storedJob(state(), second).at("detail"), "等待开始");
  EXPECT_EQ(terminations, 1);
  EXPECT_EQ(harness->runnerTerminations, 1);
  EXPECT_FALSE(harness->model->queueEnabled());
  harness->onQuit = nullptr;
}

TEST_F(QueueJobWindow, AFinishedJobIsDeletedAndTheHistoryPageExportsItsRealReports) {
  const fs::path source = harness->base.temp / "B002";
  ViewsTesting::writeShoot(source, 4, 4 * MiB);
  const std::string id = enqueue(source);
  ASSERT_FALSE(id.empty());
  const std::string historyID = harness->model->queue().front().historyID;
  ASSERT_TRUE(ViewsTesting::press(named(root, "runQueueButton")));
  ASSERT_EVENTUALLY_WITHIN(!harness->model->busy(), 180'000);
  ASSERT_TRUE(harness->model->success()) << harness->model->message().toStdString();
  EXPECT_EQ(storedStatus(state(), id), "completed");
  // The rows are made anew as the queue changes: each look finds the current one.
  auto jobRow = [&] { return row(id); };
  auto inRow = [&](const char* name) { return named(jobRow(), QString::fromLatin1(name)); };
  ASSERT_EVENTUALLY(jobRow() != nullptr);
  EXPECT_EVENTUALLY_EQ(textOf(inRow("statusLabel")), QStringLiteral("已完成"));
  EXPECT_FALSE(inRow("cancelButton")->isVisible());
  EXPECT_FALSE(inRow("liveBlock")->isVisible());
  ASSERT_TRUE(inRow("deleteButton")->isEnabled());
  ASSERT_TRUE(ViewsTesting::press(inRow("deleteButton")));
  EXPECT_EVENTUALLY(storedJob(state(), id).is_null());
  EXPECT_EVENTUALLY(row(id) == nullptr);

  // The history keeps the job, with its real report set.
  harness->model->setPage(Page::History);
  auto entry = [&] { return named(root, QString::fromStdString("historyRow-" + historyID)); };
  ASSERT_EVENTUALLY(entry() != nullptr);
  EXPECT_EQ(textOf(named(entry(), "outcomeStatus")), "已完成");
  EXPECT_EQ(textOf(named(entry(), "summary")), "已记录 4 个源文件 · 16.8 MB · 1 个目标");
  ASSERT_TRUE(harness->model->history().front().reportPath.has_value());
  const fs::path reportJson = *harness->model->history().front().reportPath;
  std::set<std::string> reportFiles;
  for (const auto& file : fs::directory_iterator(reportJson.parent_path())) reportFiles.insert(file.path().filename());
  const std::set<std::string> reportSet{"checksums.sha256", "report.json", "report.pdf", "report.txt", "transfer.log"};
  EXPECT_EQ(reportFiles, reportSet);

  // Each menu item saves where the panel answers a copy identical to its file in the folder;
  // the job made no MHL list, so that item's save ends in the export failure.
  struct Export {
    const char* item;
    const char* file;  // nullptr: not in the report set
  };
  const std::vector<Export> exports{{"JSON 校验报告…", "report.json"},      {"PDF 交付报告…", "report.pdf"},
                                    {"TXT 文本报告…", "report.txt"},        {"文件校验清单…", "checksums.sha256"},
                                    {"MHL 1.1 清单（如已生成）…", nullptr}, {"传输日志…", "transfer.log"}};
  int number = 0;
  for (const auto& wanted : exports) {
    SCOPED_TRACE(wanted.item);
    const fs::path target = harness->base.temp / "导出" / ("copy-" + std::to_string(++number));
    fs::create_directories(target.parent_path());
    harness->base.panels->saveAnswers = {target};
    harness->model->setMessage({});
    QTest::qWait(0);
    ASSERT_TRUE(ViewsTesting::press(named(entry(), "exportButton")));
    ASSERT_EVENTUALLY(control(root, QStringLiteral("传输日志…")) != nullptr);
    if (number == 1) saveScreenshot(harness->window, "history-real-job-exports");
    ASSERT_TRUE(ViewsTesting::press(control(root, QString::fromUtf8(wanted.item))));
    if (!wanted.file) {
      EXPECT_EVENTUALLY(harness->model->message().startsWith(QStringLiteral("导出失败：")));
      EXPECT_FALSE(fs::exists(target));
      EXPECT_EVENTUALLY(showsText(named(root, "historyMessage"), harness->model->message()));
      continue;
    }
    EXPECT_EVENTUALLY(fs::exists(target));
    const fs::path original = reportJson.parent_path() / wanted.file;
    EXPECT_FALSE(TestSupport::readFile(original).empty());
    EXPECT_EQ(TestSupport::readFile(target), TestSupport::readFile(original));
    EXPECT_TRUE(harness->model->message().isEmpty()) << harness->model->message().toStdString();
  }
}

}  // namespace
