// The destination column, the start bar, the layout picker and the transfer block in the real
// window offscreen, pressed through their accessible actions: a real job through the real
// runner and engine to two destination folders (pause, continue, completion and the companion
// hand-off), the column's states, the text fields' saving, the layout menu and "加入队列".
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QDir>
#include <QImage>
#include <QQuickItem>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ApplicationsFolder.h"
#include "CameraShoots.h"
#include "EventualChecks.h"
#include "FuseMount.h"
#include "TempDir.h"
#include "Views/Theme/SymbolTable.h"
#include "Views/Theme/Theme.h"
#include "Views/Workbench/WorkbenchPresenter.h"
#include "WindowHarness.h"

using namespace Quillmere;
using Page = StorrowModel::WorkspacePage;
namespace fs = std::filesystem;

namespace {

// Walks the visual tree depth first, a parent before its children, and goes on below an item that
// matched. It follows childItems(), not QObject children, and does not look at visibility, so
// hidden items are found too and callers pair it with shown(). A null root adds nothing.
void collect(QQuickItem* root, const std::function<bool(QQuickItem*)>& match, std::vector<QQuickItem*>& found) {
  if (!root) return;
  if (match(root)) found.push_back(root);
  for (QQuickItem* child : root->childItems()) collect(child, match, found);
}

// The name must match exactly. An empty name matches the items that have no objectName, which the
// layout menu test uses to reach the menu's entries.
std::vector<QQuickItem*> allNamed(QQuickItem* root, const QString& name) {
  std::vector<QQuickItem*> found;
  collect(
      root, [&](QQuickItem* item) { return item->objectName() == name; }, found);
  return found;
}

// Gives the first match in collect()'s order, or null when there is none. A null root also gives
// null, so a failed lookup can be passed on to shown(), textOf() or press() without a crash.
QQuickItem* named(QQuickItem* root, const QString& name) {
  auto found = allNamed(root, name);
  return found.empty() ? nullptr : found.front();
}

// Opacity is not inherited in an item's own property, so every ancestor is asked: an opaque label
// in a parent of opacity 0 is not shown. A dimmed item, such as the start button at 0.4, still
// counts as shown, and so does one that is scrolled out of view. Null is not shown.
bool shown(QQuickItem* item) {
  for (QQuickItem* at = item; at; at = at->parentItem())
    if (!at->isVisible() || at->opacity() == 0) return false;
  return item != nullptr;
}

QString textOf(QQuickItem* item) { return item ? item->property("text").toString() : QStringLiteral("<none>"); }

// True means only that the item exists and the press action was requested, not that it had an
// effect, so callers check the outcome themselves. Any change that follows through the event loop
// must be waited for.
bool press(QQuickItem* item) {
  if (!item) return false;
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(item);
  if (!iface || !iface->actionInterface()) return false;
  iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  return true;
}

// The destination cards in the order they are drawn.
std::vector<QQuickItem*> cards(QQuickWindow* window) {
  auto found = allNamed(window->contentItem(), QStringLiteral("destinationCard"));
  // The order of childItems() need not be the order on screen, hence the sort. y() is measured in
  // the parent item, so the comparison is meaningful only between cards with the same parent.
  std::sort(found.begin(), found.end(), [](QQuickItem* a, QQuickItem* b) { return a->y() < b->y(); });
  return found;
}

using ViewsTesting::ApplicationsFolder;
using ViewsTesting::copiedNames;
using ViewsTesting::writeShoot;

struct DestinationWindow : ::testing::Test {
  // Members are built in this order and destroyed in reverse: the data folders are redirected
  // before the harness exists and restored only after it is gone. `temp` reads from the harness
  // and so has to come after it.
  ApplicationsFolder applications;
  ViewsTesting::WindowHarness harness;
  fs::path temp = harness.base.temp.path();

  void SetUp() override {
    ASSERT_TRUE(harness.load());
    harness.model->setPage(Page::Ingest);
    ASSERT_EVENTUALLY(item("startButton") != nullptr);
  }
  QQuickItem* item(const char* name) { return named(harness.window->contentItem(), QString::fromLatin1(name)); }
  // The answer is queued before the press so that the panel has one to give when the button asks.
  // The new card is not waited for here; callers wait until cards() has grown.
  void addDestinationThroughThePanel(const fs::path& folder) {
    harness.base.panels->destinationAnswers.push_back(folder);
    QQuickItem* plus = item("addDestination");
    ASSERT_TRUE(press(plus));
  }
  // Returns once the scan is complete, so that sizes and the path preview can be checked straight
  // afterwards. A failed assertion here leaves only this helper, and the calling test runs on.
  void addSource(const fs::path& folder) {
    harness.model->addSource(QString::fromStdString(folder.string()));
    ASSERT_EVENTUALLY(harness.model->scanCompleted());
  }
};

TEST_F(DestinationWindow, AJobCopiesToBothDestinationsPausesContinuesAndEndsInTheCompletedState) {
  const auto shoot = temp / "shoot";
  writeShoot(shoot, 4, 16 * 1024 * 1024);
  fs::create_directories(temp / "primary");
  fs::create_directories(temp / "backup");

  // Without a destination only the empty card shows, and nothing can start.
  EXPECT_TRUE(shown(item("emptyDestination")));
  EXPECT_FALSE(shown(item("addAnotherDestination")));
  EXPECT_EQ(textOf(item("targetsSummary")), "0 个目标");
  EXPECT_EQ(textOf(item("pendingSummary")), "等待数据源");

  addDestinationThroughThePanel(temp / "primary");
  ASSERT_EVENTUALLY(cards(harness.window).size() == 1);
  EXPECT_TRUE(shown(item("singleCopyHint")));
  addDestinationThroughThePanel(temp / "backup");
  ASSERT_EVENTUALLY(cards(harness.window).size() == 2);
  EXPECT_FALSE(shown(item("emptyDestination")));
  EXPECT_FALSE(shown(item("singleCopyHint")));
  // These pointers serve the immediate checks only. The polled check below calls cards() again on
  // each try, so it does not depend on a card item staying the same while the column updates.
  auto drawn = cards(harness.window);
  EXPECT_EQ(textOf(named(drawn[0], "destinationName")), "primary");
  EXPECT_EQ(textOf(named(drawn[0], "destinationRole")), "主拷贝");
  EXPECT_EQ(textOf(named(drawn[1], "destinationRole")), "备份 1");
  // Read off the main thread; both folders exist and lie on one file system.
  EXPECT_EVENTUALLY(textOf(named(cards(harness.window)[1], "destinationStatus")).startsWith("可用 "));
  EXPECT_EVENTUALLY(shown(item("sameVolumeWarning")));

  addSource(shoot);
  EXPECT_EQ(textOf(item("targetsSummary")), "2 个目标");
  // The amount counts each destination: 4 files of 16 MiB are 67,108,864 bytes, and twice that is
  // 134,217,728, shown as 134.2 MB in decimal units.
  EXPECT_EQ(textOf(item("pendingSummary")), "134.2 MB 待处理");
  // Only the fixed beginning is compared, which is seven characters with its spaces; the rest
  // depends on the layout and the source.
  EXPECT_EQ(textOf(item("pathPreview")).left(7), "目标目录 / ");
  QQuickItem* start = item("startButton");
  EXPECT_EQ(textOf(start), "开始拷贝");
  EXPECT_TRUE(start->isEnabled());
  EXPECT_EQ(start->opacity(), 1.0);

  ASSERT_TRUE(press(start));
  // The job is queued and launched at once (the template needs no device recognition).
  ASSERT_TRUE(harness.model->busy());
  // Starting a job also switches the queue on, unlike "addToQueueButton", which leaves it off.
  EXPECT_TRUE(harness.model->queueEnabled());
  ASSERT_TRUE(press(item("pauseButton")));
  ASSERT_EVENTUALLY(harness.model->paused());
  EXPECT_EVENTUALLY_EQ(item("pauseButton")->property("help").toString(), QStringLiteral("继续拷贝"));
  EXPECT_EVENTUALLY_EQ(textOf(start), QStringLiteral("拷贝进行中"));
  EXPECT_FALSE(start->isEnabled());
  EXPECT_DOUBLE_EQ(start->opacity(), 0.4);
  EXPECT_TRUE(shown(item("transferSpeed")));
  EXPECT_TRUE(textOf(item("transferSpeed")).startsWith("实时速度  "));
  EXPECT_TRUE(textOf(item("remainingText")).startsWith("预计剩余 "));
  EXPECT_EQ(textOf(item("transferSymbol")), symbolGlyph("arrow.down.right.circle"));

  // The same button pauses and continues, so its effect depends on the state at the press. The
  // test waits for paused() before this second press and for its end after it.
  ASSERT_TRUE(press(item("pauseButton")));
  ASSERT_EVENTUALLY(!harness.model->paused());
  ASSERT_EVENTUALLY_WITHIN(!harness.model->busy(), 180'000);

  // busy() ends after a failure as well, so success is asserted separately, with the phase and
  // message printed to explain a failed job.
  ASSERT_TRUE(harness.model->success()) << harness.model->phase().toStdString() << " / "
                                        << harness.model->message().toStdString();
  const std::vector<std::string> expected{"IMG_1000.JPG", "IMG_1001.JPG", "IMG_1002.JPG", "IMG_1003.JPG"};
  // copiedNames() searches all levels and drops the folders, so the check holds for any directory
  // layout. An extra file would show as an extra entry; the contents are not compared here.
  EXPECT_EQ(copiedNames(temp / "primary"), expected);
  EXPECT_EQ(copiedNames(temp / "backup"), expected);

  EXPECT_EVENTUALLY_EQ(textOf(item("transferStatusText")), QStringLiteral("报告已保存，可在拷贝记录中导出"));
  EXPECT_EQ(textOf(item("transferSymbol")), symbolGlyph("checkmark.circle.fill"));
  EXPECT_FALSE(shown(item("pauseButton")));
  EXPECT_FALSE(shown(item("remainingText")));
  // The total counts copies, not source files: 4 files to 2 destinations make 8.
  EXPECT_TRUE(textOf(item("countsText")).endsWith(" / 8 · 总体 100%")) << textOf(item("countsText")).toStdString();
  EXPECT_EQ(textOf(start), "开始拷贝");
  ASSERT_TRUE(shown(item("companionRow")));

  // No companion is installed: the alert says so, without a download address.
  ASSERT_TRUE(press(item("companionButton")));
  QQuickItem* message = nullptr;
  // The assignment inside the condition looks the item up again on each try, since it may not
  // exist until the alert opens. Afterwards `message` holds the item that was found.
  ASSERT_EVENTUALLY((message = item("companionAlertMessage")) != nullptr && shown(message));
  EXPECT_EQ(textOf(message), "请先安装Ambrelis");
  EXPECT_EQ(textOf(item("companionAlertInformative")), "Ambrelis的下载地址暂未提供。");
  EXPECT_EQ(textOf(item("companionAlertFirst")), "知道了");
  EXPECT_FALSE(shown(item("companionAlertSecond")));
  ASSERT_TRUE(press(item("companionAlertFirst")));
  EXPECT_EVENTUALLY(!shown(item("companionAlertMessage")));
}

TEST_F(DestinationWindow, TheCompanionStartsFromItsDesktopFileWithoutAShell) {
  const auto marker = temp / "launched; echo shell";
  {
    // The inner block closes the stream, so the whole entry is on disk before openCompanion()
    // looks for it.
    std::ofstream entry(applications.applications() / "com.keddrin.ambrelis.desktop");
    entry << "[Desktop Entry]\nType=Application\nName=Ambrelis\nExec=/usr/bin/touch \"" << marker.string() << "\" %U\n";
  }
  const auto answer = harness.presenters->workbench().openCompanion();
  EXPECT_EQ(answer.value("kind").toString(), "launched");
  // The whole text, semicolon included, is one file name: no shell read it.
  EXPECT_EVENTUALLY(fs::exists(marker));
}

TEST_F(DestinationWindow, AHungDestinationFileSystemLeavesTheWindowDrawing) {
  using TestSupport::FuseMount;
  if (!FuseMount::available()) GTEST_SKIP() << "FUSE not available: " << FuseMount::unavailableReason();
  // The backing folder is declared before the mount that uses it, so the mount is destroyed first.
  // Both go before the fixture's harness, which is why the test has to end the harness's reads of
  // the mount itself.
  TestSupport::TempDir backing;
  TestSupport::FuseFaults faults;
  faults.holdStatfs = true;
  FuseMount hung(backing.path(), {.faults = faults});
  fs::create_directories(temp / "local");
  auto settings = harness.model->settings();
  settings.targets = {{hung.path().string()}, {(temp / "local").string()}};
  harness.model->setSettings(settings);

  // The hung folder's card shows its name and role and waits; the other one fills in; the
  // window keeps turning its event loop and drawing frames meanwhile.
  int ticks = 0;
  // The timer fires only when the main thread returns to its event loop. At 5 ms a tick, the 20
  // ticks asked for below stand for about 100 ms of a live loop; a main thread stuck in the held
  // read would stop the count.
  QTimer heartbeat;
  QObject::connect(&heartbeat, &QTimer::timeout, [&] { ++ticks; });
  heartbeat.start(5);
  ASSERT_EVENTUALLY(cards(harness.window).size() == 2);
  EXPECT_EVENTUALLY(textOf(named(cards(harness.window)[1], "destinationStatus")).startsWith("可用 "));
  for (int frame = 0; frame < 5; ++frame) {
    emit harness.model->volumesChanged();  // a mount change asks again; the hung read is not repeated
    EXPECT_FALSE(harness.window->grabWindow().isNull());
  }
  EXPECT_EVENTUALLY(ticks >= 20);
  EXPECT_EQ(textOf(named(cards(harness.window)[0], "destinationRole")), "主拷贝");
  EXPECT_FALSE(shown(named(cards(harness.window)[0], "destinationStatus")));
  // Five volume changes were announced while the first read hung, yet the file system saw one
  // request. Without that limit, each mount change could tie up another read.
  EXPECT_EQ(hung.statfsRequests(), 1u);

  // Once the file system answers, the card fills in; the mount goes only after its last read.
  hung.setFaults({});
  EXPECT_EVENTUALLY(shown(named(cards(harness.window)[0], "destinationStatus")));
  heartbeat.stop();
  // The long interval keeps a periodic refresh from starting a new read after the wait below has
  // seen the last one finish. Only then may `hung` leave scope and unmount.
  harness.presenters->targets().setRefreshInterval(1'000'000);
  ASSERT_EVENTUALLY(!harness.presenters->targets().reading(hung.path().string()));
}

TEST_F(DestinationWindow, ColumnStatesFollowTheSettings) {
  fs::create_directories(temp / "here");
  auto settings = harness.model->settings();
  settings.targets = {{(temp / "here").string()}, {(temp / "gone").string()}};
  harness.model->setSettings(settings);
  ASSERT_EVENTUALLY(cards(harness.window).size() == 2);
  // The missing folder turns orange with its own text and no volume buttons.
  QQuickItem* missing = cards(harness.window)[1];
  EXPECT_EVENTUALLY_EQ(textOf(named(missing, "destinationStatus")), QStringLiteral("目录不可用 · 请重新挂载"));
  EXPECT_EQ(named(missing, "destinationStatus")->property("color").value<QColor>(),
            harness.presenters->theme().caution());
  EXPECT_FALSE(shown(named(missing, "revealDestination")));
  // The warning needs two folders known to share a volume, and "gone" was never created. The job
  // test sees it appear with two existing folders.
  EXPECT_FALSE(shown(item("sameVolumeWarning")));
  EXPECT_EVENTUALLY(shown(named(cards(harness.window)[0], "revealDestination")));
  ASSERT_TRUE(press(named(cards(harness.window)[0], "revealDestination")));
  ASSERT_EQ(harness.revealed.size(), 1u);
  EXPECT_EQ(harness.revealed[0], temp / "here");

  // Removing the primary moves the other card up.
  ASSERT_TRUE(press(named(cards(harness.window)[0], "removeDestination")));
  ASSERT_EVENTUALLY(cards(harness.window).size() == 1);
  EXPECT_EQ(textOf(named(cards(harness.window)[0], "destinationRole")), "主拷贝");
  EXPECT_EQ(harness.model->settings().targets.size(), 1u);

  // Quick mode hides the algorithm menu and keeps the stored algorithm.
  EXPECT_TRUE(shown(item("verificationPicker")));
  EXPECT_FALSE(shown(item("quickNote")));
  // A particular algorithm is stored before the switch to quick mode, so that finding BLAKE3 again
  // in dual mode shows that hiding the menu did not reset it.
  harness.model->setSetting("verification", "blake3");
  harness.model->setSetting("mode", "quick");
  ASSERT_EVENTUALLY(!shown(item("verificationPicker")));
  EXPECT_TRUE(shown(item("quickNote")));
  EXPECT_EQ(textOf(item("verificationNote")), "当前：快速模式，未核验内容。已有同名文件仍须核对后处理。");
  harness.model->setSetting("mode", "dual");
  ASSERT_EVENTUALLY(shown(item("verificationPicker")));
  EXPECT_TRUE(shown(item("dualRelay")));
  EXPECT_EQ(item("verificationPicker")->property("currentText").toString(), "BLAKE3");

  // With media only off, the two dependent toggles are greyed out.
  EXPECT_FALSE(harness.model->settings().mediaOnly);
  EXPECT_FALSE(item("toggle-classify")->isEnabled());
  ASSERT_TRUE(press(item("toggle-mediaOnly")));
  EXPECT_EVENTUALLY(harness.model->settings().mediaOnly);
  EXPECT_EVENTUALLY(item("toggle-classify")->isEnabled());

  // No source was added in this test, so the preview holds its placeholder instead of a path.
  EXPECT_EQ(textOf(item("pathPreview")), "选择数据源后显示");
}

TEST_F(DestinationWindow, TextFieldsSaveOnEveryKeystrokeAndKeepTheCursor) {
  harness.window->requestActivate();
  QQuickItem* field = item("projectField");
  ASSERT_NE(field, nullptr);
  field->forceActiveFocus();
  // Key events go to the item with active focus, so typing before this point could miss the field.
  ASSERT_EVENTUALLY(field->hasActiveFocus());
  QTest::keyClick(harness.window, Qt::Key_A);
  QTest::keyClick(harness.window, Qt::Key_B);
  EXPECT_EQ(harness.model->settings().project, "ab");
  // The cursor goes from 2 to 1, and the x typed there makes "axb" with the cursor at 2. If saving
  // wrote the text back into the field, the cursor could jump to the end, at 3.
  QTest::keyClick(harness.window, Qt::Key_Left);
  QTest::keyClick(harness.window, Qt::Key_X);
  EXPECT_EQ(harness.model->settings().project, "axb");
  EXPECT_EQ(textOf(field), "axb");
  EXPECT_EQ(field->property("cursorPosition").toInt(), 2);
  // Pending state files have to be written before settings.json is read, or the search could meet
  // older content.
  harness.model->waitForStateFiles();
  EXPECT_NE(TestSupport::readFile(harness.base.state() / "settings.json").find("\"project\":\"axb\""),
            std::string::npos);

  // A selection survives a save.
  QMetaObject::invokeMethod(field, "select", Q_ARG(int, 0), Q_ARG(int, 2));
  harness.model->setSetting("cameraLabel", "A");
  // Lets updates queued by the save reach the field first; otherwise the selection could be
  // checked before anything had a chance to disturb it. Positions 0 to 2 of "axb" are "ax".
  QCoreApplication::processEvents();
  EXPECT_EQ(field->property("selectedText").toString(), "ax");
}

TEST_F(DestinationWindow, ChoosingALayoutFromTheMenuStoresItAndRelabelsTheButton) {
  QQuickItem* picker = item("folderLayoutPicker");
  EXPECT_EQ(textOf(picker), "目录格式：包含来源名称");
  auto settings = harness.model->settings();
  // Switched off first, so that finding it on at the end shows that choosing a dated layout sets
  // it.
  settings.dated = false;
  harness.model->setSettings(settings);
  ASSERT_TRUE(press(picker));
  QQuickItem* layoutItem = nullptr;
  // The lambda runs anew on each try because the entries appear only once the menu is open. They
  // have no objectName, so they are picked by class, visibility and text.
  ASSERT_EVENTUALLY((layoutItem = [&]() -> QQuickItem* {
                      for (QQuickItem* candidate : allNamed(harness.window->contentItem(), QString())) {
                        if (candidate->inherits("QQuickMenuItem") && shown(candidate) &&
                            textOf(candidate) == QStringLiteral("按日期与项目"))
                          return candidate;
                      }
                      return nullptr;
                    }()) != nullptr);
  ASSERT_TRUE(press(layoutItem));
  EXPECT_EVENTUALLY_EQ(harness.model->settings().directoryTemplate, std::string("{date}/{project}"));
  EXPECT_TRUE(harness.model->settings().dated);
  EXPECT_EVENTUALLY_EQ(textOf(picker), QStringLiteral("目录格式：日期 / 项目"));
}

TEST_F(DestinationWindow, AddToQueueQueuesAndShowsTheQueueLeavingItOff) {
  writeShoot(temp / "card", 1, 64 * 1024);
  fs::create_directories(temp / "out");
  addDestinationThroughThePanel(temp / "out");
  addSource(temp / "card");
  EXPECT_EQ(textOf(item("viewQueueButton")), "查看队列 (0)");
  ASSERT_TRUE(press(item("addToQueueButton")));
  EXPECT_EVENTUALLY_EQ(harness.model->page(), Page::Queue);
  EXPECT_EQ(harness.model->queue().size(), 1u);
  EXPECT_FALSE(harness.model->queueEnabled());
  EXPECT_FALSE(harness.model->busy());
  harness.model->setPage(Page::Ingest);
  // Looked up again after the return to the page, because leaving it may have discarded the
  // earlier items.
  ASSERT_EVENTUALLY(item("viewQueueButton") != nullptr);
  EXPECT_EQ(textOf(item("viewQueueButton")), "查看队列 (1)");
}

}  // namespace

namespace {

// Pictures of the column and the transfer block in each state of a job, in both appearances,
// for a person to look at: written only when TARNWICK_SCREENSHOT_DIR names a folder.
TEST(DestinationScreenshots, EachStateOfAJobInBothAppearances) {
  QString folder = qEnvironmentVariable("TARNWICK_SCREENSHOT_DIR");
  if (folder.isEmpty()) GTEST_SKIP() << "TARNWICK_SCREENSHOT_DIR is not set";
  QDir().mkpath(folder);
  for (const char* appearance : {"light", "dark"}) {
    // Both are created afresh for each appearance, so the second round also begins with the empty
    // column and not with the finished job of the first.
    ApplicationsFolder applications;
    ViewsTesting::WindowHarness harness;
    harness.presenters->theme().setAppearance(appearance);
    ASSERT_TRUE(harness.load());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(harness.window));
    harness.model->setPage(Page::Ingest);
    // The short wait lets pending changes be drawn before the grab. A name such as "empty" becomes
    // destination-empty-light.png. A failed assertion ends only this lambda, not the test.
    auto shoot = [&](const char* name) {
      QTest::qWait(50);
      QImage image = harness.window->grabWindow();
      ASSERT_FALSE(image.isNull());
      EXPECT_TRUE(image.save(QStringLiteral("%1/destination-%2-%3.png")
                                 .arg(folder, QString::fromLatin1(name), QString::fromLatin1(appearance))));
    };
    ASSERT_EVENTUALLY(named(harness.window->contentItem(), "startButton") != nullptr);
    shoot("empty");

    const fs::path temp = harness.base.temp.path();
    writeShoot(temp / "A001", 4, 48 * 1024 * 1024);
    fs::create_directories(temp / "SSD-Primary");
    fs::create_directories(temp / "NAS-Backup");
    auto settings = harness.model->settings();
    settings.targets = {
        {(temp / "SSD-Primary").string()}, {(temp / "NAS-Backup").string()}, {(temp / "Unplugged").string()}};
    settings.project = "太行山秋色";
    harness.model->setSettings(settings);
    harness.model->addSource(QString::fromStdString((temp / "A001").string()));
    ASSERT_EVENTUALLY(harness.model->scanCompleted());
    // "Unplugged" is never created; waiting for its facts makes sure the picture shows the card as
    // missing and not as still being read.
    ASSERT_EVENTUALLY(harness.presenters->targets().facts((temp / "Unplugged").string()).has_value());
    shoot("ready");
    // The archive rules, the labels and the path preview further down the column.
    if (auto* flick =
            named(harness.window->contentItem(), "destinationScroll")->property("contentItem").value<QQuickItem*>()) {
      // The largest scroll offset is the content height less the visible height, which brings the
      // end of the column into view.
      flick->setProperty("contentY", flick->property("contentHeight").toDouble() - flick->height());
      shoot("rules");
      flick->setProperty("contentY", 0);
    }

    settings = harness.model->settings();
    // Drops "Unplugged", the last target, so that the job runs only to the two folders that exist.
    settings.targets.pop_back();
    harness.model->setSettings(settings);
    ASSERT_TRUE(press(named(harness.window->contentItem(), "startButton")));
    ASSERT_TRUE(harness.model->busy());
    ASSERT_TRUE(press(named(harness.window->contentItem(), "pauseButton")));
    ASSERT_EVENTUALLY(harness.model->paused());
    shoot("paused");
    ASSERT_TRUE(press(named(harness.window->contentItem(), "pauseButton")));
    // The second condition ends the wait if the job finishes before a progress above 0.2 is
    // observed; the "running" picture then shows the finished state.
    ASSERT_EVENTUALLY(harness.model->progress() > 0.2 || !harness.model->busy());
    shoot("running");
    ASSERT_EVENTUALLY_WITHIN(!harness.model->busy(), 180'000);
    shoot("completed");
    harness.model->setSetting("mode", "quick");
    shoot("quick-mode");
  }
}

}  // namespace
