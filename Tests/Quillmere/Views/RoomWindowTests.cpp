// Room on the page: a menu is as wide as its widest item, a queue row with long texts elides
// its texts, never its controls, and the ingest page's file list takes the room a banner or a
// finished job gives back.
#include <QQuickItem>
#include <QTest>

#include <cmath>

#include <gtest/gtest.h>

#include "CameraShoots.h"
#include "EventualChecks.h"
#include "Model/QueueJob.h"
#include "RecordSamples.h"
#include "Views/Pages/QueuePage.h"
#include "Views/Theme/Theme.h"
#include "WindowHarness.h"
#include "WindowItems.h"
#include "WindowScreenshot.h"

using namespace Quillmere;
using namespace ViewsTesting;
using Page = StorrowModel::WorkspacePage;

namespace {

// The item's left and right edges in the window.
std::pair<double, double> horizontalEdges(QQuickItem* item) {
  QPointF left = item->mapToScene({0, 0});
  return {left.x(), left.x() + item->width()};
}

// Every item of the open menus shows its whole text: none is wider than the room its menu
// gives it.
TEST(RoomWindow, TheLayoutMenuIsAsWideAsItsWidestItem) {
  WindowHarness harness;
  ASSERT_TRUE(harness.load());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(harness.window));
  harness.model->setPage(Page::Ingest);
  QQuickItem* picker = nullptr;
  ASSERT_EVENTUALLY((picker = byName(harness.window, "folderLayoutPicker")) != nullptr);
  ASSERT_TRUE(press(picker));
  QList<QQuickItem*> items;
  ASSERT_EVENTUALLY(!(items =
                          [&] {
                            QList<QQuickItem*> shown;
                            findItem(harness.window->contentItem(), [&](QQuickItem* item) {
                              if (item->inherits("QQuickMenuItem") && shownOnScreen(item)) shown.append(item);
                              return false;
                            });
                            return shown;
                          }())
                         .isEmpty());
  settle(harness.window);
  for (QQuickItem* item : items) {
    auto* content = item->property("contentItem").value<QQuickItem*>();
    ASSERT_NE(content, nullptr);
    EXPECT_LE(content->implicitWidth(), content->width() + 0.5) << item->property("text").toString().toStdString();
  }
  saveScreenshot(harness.window, QStringLiteral("layout-menu"));
}

// Labels of 110 characters: the row's buttons stay inside the row.
TEST(RoomWindow, AQueueRowWithLongLabelsKeepsItsControlsInside) {
  WindowHarness harness;
  ASSERT_TRUE(harness.load());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(harness.window));
  const std::string label = [] {
    std::string text;
    for (int i = 0; i < 110; ++i) text += "长";
    return text;
  }();
  auto job = ModelTesting::sampleJob("H-1", QueueJob::Status::queued);
  job.project = label;
  job.cameraLabel = label;
  job.cardLabel = label;
  job.source = "/media/alice/" + label;
  harness.model->setQueue({job});
  harness.presenters->queuePage().refresh();
  harness.model->setPage(Page::Queue);
  QQuickItem* row = nullptr;
  ASSERT_EVENTUALLY((row = byName(harness.window, "queueRow-J-H-1")) != nullptr);
  settle(harness.window);
  const auto [rowLeft, rowRight] = horizontalEdges(row);
  int checked = 0;
  for (const char* name : {"deleteButton", "cancelButton"}) {
    QQuickItem* control = byName(row, QString::fromLatin1(name));
    ASSERT_NE(control, nullptr) << name;
    if (!shownOnScreen(control)) continue;
    ++checked;
    const auto [left, right] = horizontalEdges(control);
    EXPECT_GE(left, rowLeft) << name;
    EXPECT_LE(right, rowRight) << name;
  }
  EXPECT_GE(checked, 1) << "a queued row shows at least one of its controls";
  saveScreenshot(harness.window, QStringLiteral("queue-long-labels"));
}

double sceneTop(QQuickItem* item) { return item->mapToScene({0, 0}).y(); }
double sceneBottom(QQuickItem* item) { return sceneTop(item) + item->height(); }

// 200 files on each of two cards, so the list is always longer than its room, in a window of
// 1440 x 900. After a banner comes and goes, after a job, and after the next card is scanned
// again with "仅拷贝媒体" on, the file list reaches down to its footer and the footer to the
// transfer status (no empty band between them), and the list shows at least four rows.
TEST(RoomWindow, TheFileListTakesTheRoomABannerAndAFinishedJobGiveBack) {
  for (const char* appearance : {"light", "dark"}) {
    SCOPED_TRACE(appearance);
    WindowHarness harness;
    harness.presenters->theme().setAppearance(appearance);
    ASSERT_TRUE(harness.load());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(harness.window));
    harness.window->resize(1440, 900);
    ASSERT_EVENTUALLY(harness.window->height() == 900 && harness.window->contentItem()->height() == 900);
    harness.model->setPage(Page::Ingest);
    auto item = [&](const char* name) { return byName(harness.window, QString::fromLatin1(name)); };
    ASSERT_EVENTUALLY(item("startButton") != nullptr);
    harness.useOneDestination();
    const auto cardA = harness.base.temp / "CARD_A";
    const auto cardB = harness.base.temp / "CARD_B";
    writeShoot(cardA, 200, 1024);
    writeShoot(cardB, 200, 1024);
    harness.model->addSource(QString::fromStdString(cardA.string()));
    ASSERT_EVENTUALLY_WITHIN(harness.model->scanCompleted(), 30'000);
    ASSERT_EVENTUALLY(item("fileList")->property("count").toInt() == 200);

    constexpr double rowHeight = 52;  // FileRow's fixed height
    // The list, its footer and the transfer status meet, and the list shows `rows` rows.
    auto listKeepsItsRoom = [&](double rows) {
      QQuickItem* list = item("fileList");
      QQuickItem* footer = item("fileFooter");
      QQuickItem* transfer = item("transferStatus");
      if (!list || !footer || !transfer || !shownOnScreen(list) || shownOnScreen(item("messageBanner"))) return false;
      return std::abs(sceneTop(footer) - sceneBottom(list)) < 0.5 &&
             std::abs(sceneTop(transfer) - sceneBottom(footer)) < 0.5 && list->height() >= rows * rowHeight;
    };
    // Where the list, its footer, the banner and the transfer status are, for a failure's message.
    auto geometry = [&] {
      std::string out;
      for (const char* name : {"fileSection", "fileList", "fileFooter", "messageBanner", "transferStatus"}) {
        QQuickItem* it = item(name);
        if (!it) continue;
        out += std::string(name) + " " + std::to_string(sceneTop(it)) + "+" + std::to_string(it->height()) +
               (shownOnScreen(it) ? "" : " hidden") + "; ";
      }
      return out;
    };
    saveScreenshot(harness.window, QStringLiteral("room-scanned-%1").arg(appearance));
    ASSERT_EVENTUALLY(listKeepsItsRoom(4)) << geometry();
    const double room = item("fileList")->height();

    // A banner takes room while it shows and gives it all back when it goes.
    harness.model->setMessage(QStringLiteral("扫描失败：没有权限"));
    ASSERT_EVENTUALLY(shownOnScreen(item("messageBanner")));
    harness.model->setMessage({});
    EXPECT_EVENTUALLY(listKeepsItsRoom(room / rowHeight)) << geometry();
    EXPECT_NEAR(item("fileList")->height(), room, 0.5);

    ASSERT_TRUE(press(item("startButton")));
    ASSERT_EVENTUALLY_WITHIN(!harness.model->busy(), 120'000);
    ASSERT_TRUE(harness.model->success()) << harness.model->message().toStdString();
    if (!harness.model->message().isEmpty()) {
      ASSERT_TRUE(press(item("closeBanner")));
    }
    EXPECT_EVENTUALLY(listKeepsItsRoom(4)) << geometry();
    saveScreenshot(harness.window, QStringLiteral("room-after-job-%1").arg(appearance));

    // The next card, then "仅拷贝媒体" on: the page is scanned again.
    harness.model->addSource(QString::fromStdString(cardB.string()));
    harness.model->selectSource(QString::fromStdString(cardB.string()));
    ASSERT_EVENTUALLY_WITHIN(harness.model->scanCompleted(), 30'000);
    ASSERT_FALSE(harness.model->settings().mediaOnly);
    ASSERT_TRUE(press(item("toggle-mediaOnly")));
    ASSERT_EVENTUALLY(harness.model->settings().mediaOnly);
    ASSERT_EVENTUALLY_WITHIN(harness.model->scanCompleted() && !harness.model->scanning(), 30'000);
    ASSERT_EVENTUALLY(item("fileList")->property("count").toInt() == 200);
    EXPECT_EVENTUALLY(listKeepsItsRoom(4)) << geometry();
    EXPECT_GE(item("fileList")->height(), 4 * rowHeight);
    saveScreenshot(harness.window, QStringLiteral("room-second-card-media-only-%1").arg(appearance));
  }
}

}  // namespace
