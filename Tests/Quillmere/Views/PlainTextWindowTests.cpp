// Names from outside (card files, folders, labels, paths, error texts) carrying markup show as
// written in every place of the window: the sidebar's source card, the ingest header and file
// list, the live line, the destination card, the banner, the queue and the history, the
// tooltips. A text item left at rich or automatic text would draw "<h1>BIG" as a heading.
#include <QQmlComponent>
#include <QQuickItem>
#include <QTest>

#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "EventualChecks.h"
#include "Model/HistoryEntry.h"
#include "Model/PathText.h"
#include "Model/QueueJob.h"
#include "RecordSamples.h"
#include "TempDir.h"
#include "WindowHarness.h"
#include "WindowItems.h"
#include "WindowScreenshot.h"

using namespace Quillmere;
using namespace ViewsTesting;
using Page = StorrowModel::WorkspacePage;
namespace fs = std::filesystem;

namespace {

const std::string hostileFolder = "<h1>BIG";
const std::string hostileFile = R"(<font color="red" size="7">BIG.MOV)";

bool hostile(const QString& text) {
  return text.contains(QLatin1String("<h1>")) || text.contains(QLatin1String("<font"));
}

// Every shown text item below `root` whose text carries the markup, by its text.
struct MarkedText {
  QString text;
  int format;
  double height;
};
std::vector<MarkedText> markedTexts(QQuickItem* root) {
  std::vector<MarkedText> found;
  findItem(root, [&](QQuickItem* item) {
    if ((item->inherits("QQuickText") || item->inherits("QQuickTextEdit")) && shownOnScreen(item)) {
      QString text = item->property("text").toString();
      if (hostile(text))
        found.push_back({text, item->property("textFormat").toInt(), item->property("contentHeight").toDouble()});
    }
    return false;
  });
  return found;
}

// Text.PlainText and TextEdit.PlainText.
constexpr int plainText = 0;

void expectPlain(QQuickItem* root, const std::string& where, std::set<QString>& seen) {
  for (const auto& text : markedTexts(root)) {
    EXPECT_EQ(text.format, plainText) << where << ": " << text.text.toStdString();
    seen.insert(text.text);
  }
}

TEST(PlainTextWindow, MarkupInNamesShowsAsWrittenInEveryPlace) {
  WindowHarness harness([](const fs::path& state) {
    auto entry = ModelTesting::sampleEntry("E-1", "已完成");
    entry.source = "/media/alice/" + hostileFolder;
    entry.targets = {"/mnt/" + hostileFolder};
    entry.detail = "警告：" + hostileFile;
    TestSupport::writeFile(state / "history.json", historyToJson({entry}).dump());
  });
  const fs::path source = harness.base.temp / hostileFolder;
  const fs::path backup = harness.base.temp / ("backup " + hostileFolder);
  TestSupport::writeFile(source / "DCIM" / hostileFile, "not really a film");
  fs::create_directories(backup);
  ASSERT_TRUE(harness.load());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(harness.window));

  harness.model->addSource(qtPath(source));
  ModelTesting::drain(*harness.model);
  auto settings = harness.model->settings();
  settings.targets = {TargetItem{backup.string()}};
  settings.project = hostileFolder;
  harness.model->setSettings(settings);
  // The live line shows the file a running job works on.
  harness.model->setBusy(true);
  harness.model->setCurrentFile(qtPath(source / "DCIM" / hostileFile));
  harness.model->setMessage(QString::fromStdString("扫描失败：" + hostileFile + "：Permission denied"));
  auto job = ModelTesting::sampleJob("H-1", QueueJob::Status::failed);
  job.source = source.string();
  job.project = hostileFolder;
  job.detail = hostileFile;
  harness.model->setQueue({job});

  std::set<QString> seen;
  harness.model->setPage(Page::Ingest);
  QQuickItem* list = byName(harness.window, "fileList");
  ASSERT_NE(list, nullptr);
  ASSERT_EVENTUALLY(list->property("count").toInt() == 1);
  ASSERT_EVENTUALLY(shownOnScreen(byName(harness.window, "messageBanner")));
  settle(harness.window);
  expectPlain(harness.window->contentItem(), "ingest", seen);
  // The card's name, the header's title, the file row, the live line, the banner.
  EXPECT_TRUE(seen.count(QString::fromStdString(hostileFolder))) << "no source name shown";
  EXPECT_TRUE(seen.count(QString::fromStdString(hostileFile))) << "no file row shown";
  EXPECT_TRUE(seen.count(qtPath(source / "DCIM" / hostileFile))) << "no live line shown";
  for (const char* appearance : {"dark", "light"}) {
    harness.presenters->theme().setAppearance(QString::fromLatin1(appearance));
    settle(harness.window);
    saveScreenshot(harness.window, QStringLiteral("plain-names-ingest-%1").arg(QString::fromLatin1(appearance)));
  }

  for (Page page : {Page::Queue, Page::History}) {
    std::set<QString> onPage;
    harness.model->setPage(page);
    QQuickItem* pageArea = byName(harness.window, "pageArea");
    ASSERT_EVENTUALLY(pageArea->property("item").value<QQuickItem*>() != nullptr);
    settle(harness.window);
    ASSERT_EVENTUALLY(!markedTexts(harness.window->contentItem()).empty());
    expectPlain(harness.window->contentItem(), "page " + std::to_string(int(page)), onPage);
    saveScreenshot(harness.window, QStringLiteral("plain-names-page%1").arg(int(page)));
    seen.insert(onPage.begin(), onPage.end());
  }
  EXPECT_GE(seen.size(), 4u);
  harness.model->setBusy(false);

  // A plain row is one line: the file name's text is no taller than a plain name's.
  harness.model->setPage(Page::Ingest);
  ASSERT_EVENTUALLY((list = byName(harness.window, "fileList")) != nullptr && list->property("count").toInt() == 1);
  settle(harness.window);
  ASSERT_FALSE(markedTexts(list).empty());
  for (const auto& text : markedTexts(list)) EXPECT_LT(text.height, 40) << text.text.toStdString();
}

// The window's tooltips (one shared item) show a path as written.
TEST(PlainTextWindow, TooltipsShowMarkupAsWritten) {
  WindowHarness harness;
  ASSERT_TRUE(harness.load());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(harness.window));
  QQmlComponent component(harness.engine.get());
  component.setData(
      "import QtQuick\nimport QtQuick.Controls\nItem { width: 100; height: 40; property bool on: false; "
      "ToolTip.visible: on; "
      "ToolTip.text: '<h1>BIG</h1>' }",
      QUrl());
  auto* owner = qobject_cast<QQuickItem*>(component.create());
  ASSERT_NE(owner, nullptr) << component.errorString().toStdString();
  owner->setParentItem(harness.window->contentItem());
  owner->setProperty("on", true);
  QQuickItem* shown = nullptr;
  ASSERT_EVENTUALLY((shown = findItem(harness.window->contentItem(), [](QQuickItem* item) {
                       return item->inherits("QQuickText") && item->property("text").toString() == "<h1>BIG</h1>" &&
                              shownOnScreen(item);
                     })) != nullptr);
  EXPECT_EQ(shown->property("textFormat").toInt(), plainText);
  delete owner;
}

}  // namespace
