// Pictures of every page in both appearances, for a person to look at: written only when
// TARNWICK_SCREENSHOT_DIR names a folder (run it under Xvfb for the real font rendering).
#include <QDir>
#include <QImage>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include "EventualChecks.h"
#include "Model/HistoryEntry.h"
#include "Model/QueueJob.h"
#include "RecordSamples.h"
#include "TempDir.h"
#include "Views/Pages/QueuePage.h"
#include "Views/Theme/Theme.h"
#include "WindowHarness.h"

using Page = Quillmere::StorrowModel::WorkspacePage;

namespace {

// Renders pages into PNG files for a person to judge, so the checks reach no further than a page
// having loaded, a frame having been grabbed and the file having been saved. Both tests read the
// folder from the environment and skip without it. For each appearance they build a fresh harness,
// set the theme before load(), then switch pages through the model and wait for the page area to
// hold an item before grabbing the window. The second test also fills the queue, history, presets
// and filters first, so that those pages have something to show.
TEST(WindowScreenshots, EveryPageInBothAppearances) {
  QString folder = qEnvironmentVariable("TARNWICK_SCREENSHOT_DIR");
  // A variable that is set but empty skips as well, since both cases read as an empty string.
  if (folder.isEmpty()) GTEST_SKIP() << "TARNWICK_SCREENSHOT_DIR is not set";
  QDir().mkpath(folder);
  struct Shot {
    Page page;
    const char* name;
  } shots[] = {
      {Page::Ingest, "ingest"}, {Page::Settings, "settings"}, {Page::Help, "help"}, {Page::Updates, "updates"}};
  for (const char* appearance : {"light", "dark"}) {
    ViewsTesting::WindowHarness harness;
    harness.presenters->theme().setAppearance(appearance);
    ASSERT_TRUE(harness.load());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(harness.window));
    // The window stays open across the pages of one appearance; switching goes through the model,
    // as it would in the running program.
    for (const auto& shot : shots) {
      harness.model->setPage(shot.page);
      QQuickItem* pageArea = harness.engine->rootObjects().first()->findChild<QQuickItem*>("pageArea");
      ASSERT_NE(pageArea, nullptr);
      // The page area's item is null while no page is loaded, so the grab has to wait for it.
      ASSERT_EVENTUALLY(pageArea->property("item").value<QQuickItem*>() != nullptr);
      QImage image = harness.window->grabWindow();
      ASSERT_FALSE(image.isNull());
      // With the ingest page in light this gives ingest-light.png. The three-argument arg() fills
      // its places in one pass, so a folder name that itself contains %2 is kept as it is.
      EXPECT_TRUE(image.save(
          QStringLiteral("%1/%2-%3.png").arg(folder, QString::fromLatin1(shot.name), QString::fromLatin1(appearance))));
    }
  }
}

// Null when there is no page area or it holds no page yet. The test below uses the result without
// a check, which relies on its loop having already waited for a loaded page.
QQuickItem* pageAreaItem(ViewsTesting::WindowHarness& harness) {
  auto* area = harness.engine->rootObjects().first()->findChild<QQuickItem*>("pageArea");
  return area ? area->property("item").value<QQuickItem*>() : nullptr;
}

// The queue with a job of several statuses (one of them active, with its live block), the
// history with and without a report, and the workflow page with a preset and a date range.
TEST(WindowScreenshots, QueueHistoryAndWorkflowPagesWithContent) {
  QString folder = qEnvironmentVariable("TARNWICK_SCREENSHOT_DIR");
  if (folder.isEmpty()) GTEST_SKIP() << "TARNWICK_SCREENSHOT_DIR is not set";
  QDir().mkpath(folder);
  using Status = Quillmere::QueueJob::Status;
  std::vector<Quillmere::QueueJob> jobs;
  // The order matters: the code below picks jobs by index, 0 for the running one, 3 for the failed
  // one and 4 for the completed one.
  for (Status status : {Status::running, Status::queued, Status::waitingForMedia, Status::failed, Status::completed}) {
    auto job = ModelTesting::sampleJob("H-" + std::string(Quillmere::rawValue(status)), status);
    // Derived from the history ID, which differs per status, so the five rows have distinct ids.
    job.id = "J-" + job.historyID;
    jobs.push_back(job);
  }
  jobs[3].detail = "目标目录不可写";
  jobs[4].detail = "警告：1 个同名不同内容的文件已跳过";
  auto reported = ModelTesting::sampleEntry("E-1", "已完成");
  // Nothing exists at this path; the entry just has to carry one to be drawn as having a report.
  reported.reportPath = "/nonexistent/Reports/E-1/report.json";
  auto failed = ModelTesting::sampleEntry("E-2", "失败");
  failed.detail = "";
  failed.bytes = 0;
  for (const char* appearance : {"light", "dark"}) {
    // History is seeded as a file in the state folder through the harness's constructor, while the
    // queue, presets and settings go in later through the model's setters.
    ViewsTesting::WindowHarness harness([&](const std::filesystem::path& state) {
      TestSupport::writeFile(state / "history.json", Quillmere::historyToJson({reported, failed}).dump());
    });
    harness.presenters->theme().setAppearance(appearance);
    ASSERT_TRUE(harness.load());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(harness.window));
    harness.model->setQueue(jobs);
    harness.model->setTransferStage(StorrowCore::CopyStage::copy);
    harness.model->setStageProgress(0.42);
    harness.model->setSpeed("182 MB/s");
    harness.model->setEta("03:12");
    harness.model->setCurrentFile("/media/alice/CARD/DCIM/100MSDCF/DSC00042.ARW");
    // The active job is matched by its history ID, not by the "J-" id.
    harness.model->setActiveJobID(QString::fromStdString(jobs[0].historyID));
    // Called after the queue, the live values and the active job are set, so that the page reads a
    // complete state.
    harness.presenters->queuePage().refresh();
    harness.model->setPresets({{"P-1", "航拍双盘归档", {}}, {"P-2", "婚礼", {}}});
    auto settings = harness.model->settings();
    // The two dates are 90,000 seconds, or 25 hours, apart, so the pickers show different days.
    settings.modifiedAfter = StorrowCore::dateFromSecondsSince2001(787000000);
    settings.modifiedBefore = StorrowCore::dateFromSecondsSince2001(787090000);
    settings.categoryFilter = {"RAW", "视频"};
    harness.model->setSettings(settings);
    harness.model->setMessage(QStringLiteral("已从队列移除"));
    struct Shot {
      Page page;
      const char* name;
    } shots[] = {{Page::Queue, "queue"}, {Page::History, "history"}, {Page::Workflow, "workflow"}};
    for (const auto& shot : shots) {
      harness.model->setPage(shot.page);
      QQuickItem* pageArea = harness.engine->rootObjects().first()->findChild<QQuickItem*>("pageArea");
      ASSERT_NE(pageArea, nullptr);
      ASSERT_EVENTUALLY(pageArea->property("item").value<QQuickItem*>() != nullptr);
      // An item that exists may not be laid out yet; running the event loop for 50 ms lets
      // bindings and layout settle before the grab.
      QTest::qWait(50);
      QImage image = harness.window->grabWindow();
      ASSERT_FALSE(image.isNull());
      EXPECT_TRUE(image.save(
          QStringLiteral("%1/%2-%3.png").arg(folder, QString::fromLatin1(shot.name), QString::fromLatin1(appearance))));
    }
    // The workflow page's foot: the filters with both date pickers.
    auto* flickable = pageAreaItem(harness)->property("contentItem").value<QObject*>();
    ASSERT_NE(flickable, nullptr);
    // The largest scroll offset is the content height less the visible height: 1500 in a view of
    // 900 gives 600. Workflow has to stay last in the shots above, because the page still loaded
    // is the one scrolled here.
    flickable->setProperty("contentY",
                           flickable->property("contentHeight").toDouble() - flickable->property("height").toDouble());
    QTest::qWait(50);
    EXPECT_TRUE(harness.window->grabWindow().save(
        QStringLiteral("%1/workflow-foot-%2.png").arg(folder, QString::fromLatin1(appearance))));
    harness.model->setActiveJobID({});
  }
}

}  // namespace
