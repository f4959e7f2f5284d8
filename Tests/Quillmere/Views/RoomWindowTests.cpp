// Room on the page: a menu is as wide as its widest item, and a queue row with long texts
// elides its texts, never its controls.
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include "EventualChecks.h"
#include "Model/QueueJob.h"
#include "RecordSamples.h"
#include "Views/Pages/QueuePage.h"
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

}  // namespace
