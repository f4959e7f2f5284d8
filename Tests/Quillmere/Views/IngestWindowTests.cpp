// The sidebar's source list and the ingest page in the real window offscreen, over a model
// whose sources are real folders in a temporary folder (a listed card is a mounted volume the
// fake volume service reports, its folder real): cards come and go with the volumes, a click
// selects and scans, the metrics, chips, search and file list follow the scan, the batch bar
// and the context menu queue, reveal, eject and remove, and the preview window shows one file
// at a time. With TARNWICK_SCREENSHOT_DIR set it also writes pictures of each state.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "EventualChecks.h"
#include "Model/PathText.h"
#include "TempDir.h"
#include "Views/Theme/Theme.h"
#include "Views/Workbench/PreviewLoader.h"
#include "Views/Workbench/SourceSelectionState.h"
#include "Views/Workbench/WorkbenchPresenter.h"
#include "WindowHarness.h"
#include "WindowItems.h"

using namespace Quillmere;
using namespace ViewsTesting;
using Page = StorrowModel::WorkspacePage;
namespace fs = std::filesystem;

namespace {

// A real JPEG of one colour.
void writeJpeg(const fs::path& path, QColor colour, QSize size = {64, 48}) {
  fs::create_directories(path.parent_path());
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  ASSERT_TRUE(image.save(qtPath(path), "JPG"));
}

// The accessible checked state; false for a missing item.
bool checked(QQuickItem* item) {
  QAccessibleInterface* iface = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
  return iface && iface->state().checked;
}

QString text(QQuickItem* item) { return item ? item->property("text").toString() : QString(); }

struct IngestWindow : ::testing::Test {
  WindowHarness harness;
  fs::path root = harness.base.temp / "media";
  fs::path shoot = root / "shoot";
  fs::path empty = root / "empty";

  void SetUp() override {
    writeJpeg(shoot / "DCIM" / "100CAM" / "A001.JPG", Qt::red);
    writeJpeg(shoot / "DCIM" / "100CAM" / "A002.JPG", Qt::blue, {48, 64});
    TestSupport::writeFile(shoot / "DCIM" / "100CAM" / "C003.MP4", "not really a film");
    TestSupport::writeFile(shoot / "AUDIO" / "take1.wav", "not really a sound");
    fs::create_directories(empty);
    ASSERT_TRUE(harness.load());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(harness.window));
  }

  void add(const fs::path& folder) {
    harness.model->addSource(qtPath(folder));
    ModelTesting::drain(*harness.model);
  }
  // Adds the shoot, a folder "another" with one picture and the empty folder as sources, in
  // that order; gives "another".
  fs::path addThreeSources() {
    fs::path other = root / "another";
    writeJpeg(other / "X.JPG", Qt::yellow);
    add(shoot);
    add(other);
    add(empty);
    return other;
  }

  // The card of the source with this name in the sidebar.
  QQuickItem* card(const QString& name) {
    return findItem(harness.window->contentItem(), [&](QQuickItem* item) {
      return item->objectName() == "sourceCard" && text(item) == name && shownOnScreen(item);
    });
  }
  // The tick box on the card's row.
  QQuickItem* tick(const QString& name) {
    QQuickItem* found = card(name);
    if (!found) return nullptr;
    for (QQuickItem* sibling : found->parentItem()->childItems())
      if (sibling->objectName() == "sourceTick") return sibling;
    return nullptr;
  }
  int sourceRows() { return byName(harness.window, "sourceRows")->property("count").toInt(); }
  QQuickItem* fileList() { return byName(harness.window, "fileList"); }
  int fileRows() { return fileList()->property("count").toInt(); }
  QString metric(int index) {
    QQuickItem* tile = byName(harness.window, QStringLiteral("metric%1").arg(index));
    return text(tile ? findItem(tile, [](QQuickItem* item) { return item->objectName() == "metricValue"; }) : nullptr);
  }
  QQuickItem* chip(const QString& name) { return byName(harness.window, "chip-" + name); }
  // The file row of this relative path, once the list has built it.
  QQuickItem* fileRow(const QString& relative) {
    return findItem(fileList(), [&](QQuickItem* item) {
      return item->property("relative").toString() == relative && item->inherits("QQuickAbstractButton");
    });
  }
  void type(const char* keys) {
    for (const char* key = keys; *key; ++key) QTest::keyClick(harness.window, *key);
  }
  void setTarget() {
    auto settings = harness.model->settings();
    fs::create_directories(harness.base.temp / "backup");
    settings.targets = {TargetItem{(harness.base.temp / "backup").string()}};
    harness.model->setSettings(settings);
  }
  void shot(const QString& name) {
    QString folder = qEnvironmentVariable("TARNWICK_SCREENSHOT_DIR");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    auto& theme = harness.presenters->theme();
    const QString before = theme.appearance();
    for (const char* appearance : {"light", "dark"}) {
      theme.setAppearance(QString::fromLatin1(appearance));
      settle(harness.window);
      harness.window->grabWindow().save(
          QStringLiteral("%1/%2-%3.png").arg(folder, name, QString::fromLatin1(appearance)));
    }
    theme.setAppearance(before);
    settle(harness.window);
  }
};

TEST_F(IngestWindow, BeforeAnySourceTheSlogansTheEmptyMetricsAndTheInvitationShow) {
  harness.model->setPage(Page::Ingest);
  ASSERT_EVENTUALLY(byName(harness.window, "ingestTitle") != nullptr);
  EXPECT_EQ(text(byName(harness.window, "ingestTitle")), "让每一张卡，安心Wendhold。");
  EXPECT_EQ(text(byName(harness.window, "ingestSubtitle")), "从拍摄现场，到安全归档");
  EXPECT_FALSE(byName(harness.window, "ingestDeviceLine")->isVisible());
  EXPECT_FALSE(byName(harness.window, "rescan")->isVisible());
  EXPECT_EQ(metric(0), "—");
  EXPECT_EQ(metric(1), "—");
  EXPECT_EQ(metric(2), "SHA256");
  EXPECT_TRUE(shownOnScreen(byName(harness.window, "emptyState")));
  EXPECT_FALSE(byName(harness.window, "fileSection")->isVisible());
  EXPECT_EQ(text(byName(harness.window, "emptyTitle")), "连接存储卡，开始Wendhold");
  QQuickItem* choose = byName(harness.window, "emptyChooseSource");
  ASSERT_TRUE(shownOnScreen(choose));
  EXPECT_EQ(text(choose), "选择素材文件夹…");
  // The button asks for a folder: the panel answers with the empty folder, which is scanned.
  harness.base.panels->sourceAnswers.push_back({empty});
  ASSERT_TRUE(press(choose));
  ModelTesting::drain(*harness.model);
  ASSERT_EVENTUALLY(text(byName(harness.window, "emptyTitle")) == "没有符合范围的素材");
  EXPECT_EQ(metric(0), "0 B");
  EXPECT_EQ(metric(1), "0");
  EXPECT_TRUE(shownOnScreen(byName(harness.window, "emptyChooseSource")));
  EXPECT_EQ(text(byName(harness.window, "ingestTitle")), "empty");
  EXPECT_TRUE(byName(harness.window, "rescan")->isVisible());
  // Only "全部" without a number.
  EXPECT_TRUE(shownOnScreen(chip("全部")));
  EXPECT_EQ(QAccessible::queryAccessibleInterface(chip("全部"))->text(QAccessible::Name), "全部");
  EXPECT_EQ(chip("JPG"), nullptr);
  shot("ingest-empty-scan");
}

TEST_F(IngestWindow, ACardComesWithItsVolumeAndLeavesWithIt) {
  fs::path cardFolder = root / "CARD";
  writeJpeg(cardFolder / "DCIM" / "100CAM" / "K001.JPG", Qt::green);
  harness.base.volumes->volumes.push_back(MountedVolume{cardFolder, "CARD", std::string("1234-ABCD"),
                                                        VolumeValues{true, true, false, true, 32'000'000'000, 1}});
  EXPECT_EQ(sourceRows(), 0);
  ASSERT_TRUE(press(byName(harness.window, "refreshSources")));
  ModelTesting::drain(*harness.model);
  ASSERT_EVENTUALLY(card("CARD") != nullptr);
  EXPECT_EQ(sourceRows(), 1);
  shot("sidebar-card-mounted");
  harness.base.volumes->volumes.clear();
  harness.model->refreshVolumes(false);
  ModelTesting::drain(*harness.model);
  EXPECT_EVENTUALLY_EQ(sourceRows(), 0);
  EXPECT_EQ(card("CARD"), nullptr);
}

// A card that was mounted before the window opened: its row is made with the list, and a list
// view may give a row its subtitle before its path. Whichever comes first, the row names the
// card and its tick box names it too.
TEST(IngestWindowAtStart, ACardMountedBeforeTheWindowOpensIsNamedInItsRow) {
  WindowHarness harness;
  fs::path cardFolder = harness.base.temp / "media" / "EOS_DIGITAL";
  writeJpeg(cardFolder / "DCIM" / "100CANON" / "IMG_0001.JPG", Qt::green);
  harness.base.volumes->volumes.push_back(MountedVolume{cardFolder, "EOS_DIGITAL", std::string("1234-ABCD"),
                                                        VolumeValues{true, true, false, true, 32'000'000'000, 1}});
  harness.model->refreshVolumes(false);
  ModelTesting::drain(*harness.model);
  ASSERT_TRUE(harness.load());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(harness.window));
  auto cardText = [&] {
    QQuickItem* card = byName(harness.window, "sourceCard");
    return card ? text(card) : QString();
  };
  EXPECT_EVENTUALLY_EQ(cardText(), "EOS_DIGITAL");

  // A row whose subtitle arrives before its path, as a list view may give them.
  QQmlComponent component(harness.engine.get());
  component.setData(R"(
      import QtQuick
      import Quillmere.Views
      Item {
          id: holder
          property Item row: rowComponent.createObject(holder, {subtitle: "", path: ""})
          Component { id: rowComponent; SourceRow {} }
      })",
                    QUrl());
  std::unique_ptr<QObject> holder(component.create(harness.engine->rootContext()));
  ASSERT_TRUE(holder) << component.errorString().toStdString();
  auto* row = holder->property("row").value<QQuickItem*>();
  ASSERT_TRUE(row);
  row->setProperty("subtitle", "外接存储");
  row->setProperty("path", qtPath(cardFolder));
  QQuickItem* card = findItem(row, [](QQuickItem* item) { return item->objectName() == "sourceCard"; });
  QQuickItem* tick = findItem(row, [](QQuickItem* item) { return item->objectName() == "sourceTick"; });
  ASSERT_TRUE(card && tick);
  EXPECT_EQ(text(card), "EOS_DIGITAL");
  EXPECT_EQ(QAccessible::queryAccessibleInterface(tick)->text(QAccessible::Name), "选择此来源加入批量任务 EOS_DIGITAL");
}

TEST_F(IngestWindow, ClickingACardSelectsScansAndShowsCountsChipsAndFiles) {
  add(shoot);
  add(empty);
  harness.model->setPage(Page::History);
  ASSERT_EVENTUALLY(card("shoot") != nullptr);
  ASSERT_TRUE(press(card("shoot")));
  EXPECT_EQ(harness.model->page(), Page::Ingest);
  EXPECT_EQ(harness.model->selectedSource(), qtPath(shoot));
  ModelTesting::drain(*harness.model);
  ASSERT_EVENTUALLY(metric(1) == "4");
  EXPECT_EQ(text(byName(harness.window, "ingestTitle")), "shoot");
  EXPECT_EQ(text(byName(harness.window, "ingestSubtitle")), qtPath(shoot));
  EXPECT_TRUE(shownOnScreen(byName(harness.window, "fileSection")));
  EXPECT_EVENTUALLY_EQ(fileRows(), 4);
  // The current marker on the selected card only.
  ASSERT_EVENTUALLY(card("shoot") != nullptr);
  auto markers = allByName(harness.window->contentItem(), "currentMarker");
  int shown = 0;
  for (QQuickItem* marker : markers) shown += marker->isVisible() ? 1 : 0;
  EXPECT_EQ(shown, 1);

  // Chips in their fixed order, each with its count; "全部" counts every file.
  struct Chip {
    const char* name;
    const char* accessible;
  } chips[] = {{"全部", "全部 4"}, {"JPG", "JPG 2"}, {"视频", "视频 1"}, {"声音", "声音 1"}};
  ASSERT_EVENTUALLY(chip("声音") != nullptr && chip("声音")->x() > 0);
  double lastX = -1;
  for (const auto& c : chips) {
    QQuickItem* item = chip(QString::fromUtf8(c.name));
    ASSERT_NE(item, nullptr) << c.name;
    EXPECT_EQ(QAccessible::queryAccessibleInterface(item)->text(QAccessible::Name), QString::fromUtf8(c.accessible));
    EXPECT_GT(item->x(), lastX) << c.name;
    lastX = item->x();
  }
  EXPECT_EQ(chip("RAW"), nullptr);
  shot("ingest-scanned");

  // A chip filters the list; a chip whose files are gone leaves the list empty but shown.
  ASSERT_TRUE(press(chip("JPG")));
  EXPECT_EQ(harness.model->filter(), "JPG");
  EXPECT_EVENTUALLY_EQ(fileRows(), 2);
  EXPECT_EVENTUALLY(checked(chip("JPG")));
  EXPECT_FALSE(checked(chip("全部")));
  // The totals still count every file.
  EXPECT_EQ(metric(1), "4");

  // Typing in the search field filters the rows.
  ASSERT_TRUE(press(chip("全部")));
  QQuickItem* search = byName(harness.window, "searchField");
  search->forceActiveFocus();
  type("a002");
  EXPECT_EVENTUALLY_EQ(harness.model->search(), "a002");
  EXPECT_EVENTUALLY_EQ(fileRows(), 1);
  type("zzz");
  EXPECT_EVENTUALLY_EQ(fileRows(), 0);
  EXPECT_TRUE(shownOnScreen(byName(harness.window, "fileSection")));
  EXPECT_FALSE(byName(harness.window, "emptyState")->isVisible());
  shot("ingest-search-nothing");

  // The filter button shows the workflow page.
  harness.model->setSearch("");
  ASSERT_TRUE(press(byName(harness.window, "filterButton")));
  EXPECT_EQ(harness.model->page(), Page::Workflow);
}

TEST_F(IngestWindow, ChoosingARowSelectsItsExactPathAndThePreviewShowsOneFileAtATime) {
  add(shoot);
  harness.presenters->workbench().clickSource(qtPath(shoot));
  ModelTesting::drain(*harness.model);
  ASSERT_EVENTUALLY(fileRows() == 4);
  QQuickItem* quickLook = byName(harness.window, "quickLook");
  EXPECT_FALSE(quickLook->isVisible());
  ASSERT_EVENTUALLY(fileRow("DCIM/100CAM/A001.JPG") != nullptr);
  ASSERT_TRUE(press(fileRow("DCIM/100CAM/A001.JPG")));
  QString first = qtPath(shoot / "DCIM" / "100CAM" / "A001.JPG");
  EXPECT_EQ(harness.model->selectedFile(), first);
  EXPECT_TRUE(fileRow("DCIM/100CAM/A001.JPG")->property("selected").toBool());
  EXPECT_FALSE(fileRow("DCIM/100CAM/A002.JPG")->property("selected").toBool());
  ASSERT_EVENTUALLY(quickLook->isVisible());
  EXPECT_TRUE(byName(harness.window, "revealFile")->isVisible());

  // Reveal in the file manager.
  ASSERT_TRUE(press(byName(harness.window, "revealFile")));
  ASSERT_EQ(harness.revealed.size(), 1u);
  EXPECT_EQ(harness.revealed.back(), shoot / "DCIM" / "100CAM" / "A001.JPG");

  // The preview window shows the picture.
  auto& preview = harness.presenters->preview();
  ASSERT_TRUE(press(quickLook));
  ASSERT_EVENTUALLY(preview.state() == PreviewLoader::State::Picture);
  EXPECT_EQ(preview.path(), first);
  EXPECT_EQ(preview.imageSize(), QSize(64, 48));
  auto* previewWindow = harness.engine->rootObjects().first()->findChild<QQuickWindow*>("previewWindow");
  ASSERT_NE(previewWindow, nullptr);
  ASSERT_EVENTUALLY(previewWindow->isVisible());
  EXPECT_TRUE(previewWindow->title().endsWith("A001.JPG"));
  QQuickItem* picture =
      findItem(previewWindow->contentItem(), [](QQuickItem* item) { return item->objectName() == "previewImage"; });
  ASSERT_NE(picture, nullptr);
  EXPECT_TRUE(picture->isVisible());
  EXPECT_FALSE(picture->property("pictureRect").toRectF().isEmpty());
  if (!qEnvironmentVariable("TARNWICK_SCREENSHOT_DIR").isEmpty())
    previewWindow->grabWindow().save(qEnvironmentVariable("TARNWICK_SCREENSHOT_DIR") + "/preview-first.png");

  // A second file replaces the first in the same window.
  ASSERT_TRUE(press(fileRow("DCIM/100CAM/A002.JPG")));
  EXPECT_EQ(harness.model->selectedFile(), qtPath(shoot / "DCIM" / "100CAM" / "A002.JPG"));
  ASSERT_TRUE(press(quickLook));
  ASSERT_EVENTUALLY(preview.state() == PreviewLoader::State::Picture &&
                    preview.path() == qtPath(shoot / "DCIM" / "100CAM" / "A002.JPG"));
  EXPECT_EQ(preview.imageSize(), QSize(48, 64));
  EXPECT_TRUE(previewWindow->title().endsWith("A002.JPG"));
  EXPECT_EQ(harness.engine->rootObjects().first()->findChildren<QQuickWindow*>("previewWindow").size(), 1);

  // A file that is no picture: the media information and the default application.
  ASSERT_TRUE(press(fileRow("DCIM/100CAM/C003.MP4")));
  ASSERT_TRUE(press(quickLook));
  ASSERT_EVENTUALLY(preview.state() == PreviewLoader::State::NoPicture);
  EXPECT_FALSE(picture->isVisible());
  QQuickItem* open =
      findItem(previewWindow->contentItem(), [](QQuickItem* item) { return item->objectName() == "openWithDefault"; });
  ASSERT_TRUE(press(open));
  ASSERT_EQ(harness.openedFolders.size(), 1u);
  EXPECT_EQ(harness.openedFolders.back(), QUrl::fromLocalFile(qtPath(shoot / "DCIM" / "100CAM" / "C003.MP4")));

  // Closing the window forgets the file.
  previewWindow->close();
  EXPECT_EVENTUALLY(preview.state() == PreviewLoader::State::Empty);
  EXPECT_FALSE(previewWindow->isVisible());

  // A selected file that is no longer scanned: nothing highlighted, no preview buttons.
  harness.model->setSelectedFile(qtPath(shoot / "gone.jpg"));
  EXPECT_EVENTUALLY(!quickLook->isVisible());
  EXPECT_FALSE(fileRow("DCIM/100CAM/A002.JPG")->property("selected").toBool());
}

TEST_F(IngestWindow, TheBatchBarQueuesTheTickedSourcesInPathOrder) {
  const fs::path other = addThreeSources();
  setTarget();
  QQuickItem* batch = byName(harness.window, "batchQueue");
  ASSERT_EVENTUALLY(card("shoot") != nullptr && card("another") != nullptr);
  EXPECT_EQ(text(batch), "批量排队 · 0");
  EXPECT_FALSE(batch->isEnabled());
  ASSERT_TRUE(press(batch));
  EXPECT_TRUE(harness.model->queue().empty());

  const QString selectedBefore = harness.model->selectedSource();
  ASSERT_TRUE(press(tick("shoot")));
  ASSERT_TRUE(press(tick("another")));
  EXPECT_EVENTUALLY_EQ(text(batch), QString("批量排队 · 2"));
  EXPECT_TRUE(batch->isEnabled());
  EXPECT_TRUE(checked(tick("shoot")));
  EXPECT_FALSE(harness.presenters->selection().isTicked(qtPath(empty)));
  // Ticks do not select.
  EXPECT_EQ(harness.model->selectedSource(), selectedBefore);
  shot("sidebar-two-ticked");

  ASSERT_TRUE(press(batch));
  ASSERT_EQ(harness.model->queue().size(), 2u);
  EXPECT_EQ(harness.model->queue()[0].source, other.string());
  EXPECT_EQ(harness.model->queue()[1].source, shoot.string());
  EXPECT_EQ(harness.model->page(), Page::Queue);
  EXPECT_EVENTUALLY_EQ(text(batch), QString("批量排队 · 0"));
  EXPECT_FALSE(checked(tick("shoot")));
}

TEST_F(IngestWindow, SelectAllReplacesTheTicksAndATickOutlivesItsCard) {
  fs::path cardFolder = root / "CARD";
  writeJpeg(cardFolder / "DCIM" / "K001.JPG", Qt::green);
  harness.base.volumes->volumes.push_back(MountedVolume{cardFolder, "CARD", std::string("1234-ABCD"),
                                                        VolumeValues{true, true, false, true, 32'000'000'000, 1}});
  harness.model->refreshVolumes(false);
  add(shoot);
  add(empty);
  ASSERT_EVENTUALLY(sourceRows() == 3);
  auto& selection = harness.presenters->selection();
  selection.toggle(QStringLiteral("/not/listed"));
  const QString selectedBefore = harness.model->selectedSource();
  ASSERT_TRUE(press(byName(harness.window, "selectAllSources")));
  EXPECT_EQ(selection.count(), 3);
  EXPECT_FALSE(selection.isTicked(QStringLiteral("/not/listed")));
  EXPECT_EQ(harness.model->selectedSource(), selectedBefore);

  harness.base.volumes->volumes.clear();
  harness.model->refreshVolumes(false);
  ASSERT_EVENTUALLY(sourceRows() == 2);
  EXPECT_EQ(selection.count(), 3);
  EXPECT_EQ(text(byName(harness.window, "batchQueue")), "批量排队 · 3");
  ASSERT_TRUE(press(byName(harness.window, "clearSourceSelection")));
  EXPECT_EQ(selection.count(), 0);
}

TEST_F(IngestWindow, TheContextMenuRevealsQueuesEjectsAndRemoves) {
  add(shoot);
  add(empty);
  setTarget();
  ASSERT_EVENTUALLY(card("shoot") != nullptr);
  QQuickItem* shootCard = card("shoot");
  auto menuItem = [&](const char* name) {
    return byAccessibleName(harness.window, QString::fromUtf8(name), QAccessible::MenuItem);
  };
  auto openMenu = [&] {
    settle(harness.window);
    QPointF centre = shootCard->mapToScene(QPointF(shootCard->width() / 2, shootCard->height() / 2));
    QTest::mouseClick(harness.window, Qt::RightButton, Qt::NoModifier, centre.toPoint());
  };

  openMenu();
  ASSERT_EVENTUALLY(menuItem("在文件管理器中显示") != nullptr);
  // All four, in this order.
  double lastY = -1;
  for (const char* name : {"在文件管理器中显示", "加入拷贝队列", "安全推出所在存储卷", "从列表移除"}) {
    QQuickItem* item = menuItem(name);
    ASSERT_NE(item, nullptr) << name;
    EXPECT_GT(item->mapToScene({0, 0}).y(), lastY) << name;
    lastY = item->mapToScene({0, 0}).y();
  }
  shot("sidebar-context-menu");
  ASSERT_TRUE(press(menuItem("在文件管理器中显示")));
  ASSERT_EQ(harness.revealed.size(), 1u);
  EXPECT_EQ(harness.revealed.back(), shoot);

  openMenu();
  ASSERT_EVENTUALLY(menuItem("加入拷贝队列") != nullptr);
  ASSERT_TRUE(press(menuItem("加入拷贝队列")));
  ASSERT_EQ(harness.model->queue().size(), 1u);
  EXPECT_EQ(harness.model->queue()[0].source, shoot.string());
  EXPECT_EQ(harness.model->page(), Page::Ingest);

  // An added folder is no volume to eject: the model says why.
  harness.model->setMessage("");
  openMenu();
  ASSERT_EVENTUALLY(menuItem("安全推出所在存储卷") != nullptr);
  ASSERT_TRUE(press(menuItem("安全推出所在存储卷")));
  ModelTesting::drain(*harness.model);
  EXPECT_EVENTUALLY(!harness.model->message().isEmpty());
  EXPECT_EVENTUALLY(shownOnScreen(byName(harness.window, "messageBanner")));

  // Removing is refused while a job runs.
  harness.model->setBusy(true);
  openMenu();
  ASSERT_EVENTUALLY(menuItem("从列表移除") != nullptr);
  EXPECT_FALSE(menuItem("从列表移除")->isEnabled());
  QTest::keyClick(harness.window, Qt::Key_Escape);
  ASSERT_EVENTUALLY(menuItem("从列表移除") == nullptr);
  harness.model->setBusy(false);
  openMenu();
  ASSERT_EVENTUALLY(menuItem("从列表移除") != nullptr && menuItem("从列表移除")->isEnabled());
  ASSERT_TRUE(press(menuItem("从列表移除")));
  EXPECT_EVENTUALLY_EQ(sourceRows(), 1);
  EXPECT_EQ(card("shoot"), nullptr);
}

TEST_F(IngestWindow, TheBannerShowsTheMessageWithItsIconAndCloses) {
  QQuickItem* banner = byName(harness.window, "messageBanner");
  EXPECT_FALSE(banner->isVisible());
  harness.model->setMessage(QStringLiteral("扫描失败：没有权限"));
  ASSERT_EVENTUALLY(shownOnScreen(banner));
  EXPECT_EQ(text(byName(harness.window, "bannerText")), "扫描失败：没有权限");
  QQuickItem* icon = byName(harness.window, "bannerIcon");
  EXPECT_EQ(icon->property("symbol").toString(), "info.circle");
  EXPECT_EQ(icon->property("color").value<QColor>().name(), harness.presenters->theme().caution().name());
  shot("ingest-banner");
  harness.model->setSuccess(true);
  EXPECT_EVENTUALLY_EQ(icon->property("symbol").toString(), QString("checkmark.circle"));
  EXPECT_EQ(icon->property("color").value<QColor>().name(), harness.presenters->theme().accent().name());
  ASSERT_TRUE(press(byName(harness.window, "closeBanner")));
  EXPECT_TRUE(harness.model->message().isEmpty());
  EXPECT_EVENTUALLY(!banner->isVisible());
}

// The preview window closes from the keyboard (Esc, Ctrl+W), and in the dark its button takes
// the theme's raised fill and text, not the light default.
TEST_F(IngestWindow, ThePreviewWindowClosesFromTheKeyboardAndFollowsTheTheme) {
  add(shoot);
  harness.presenters->workbench().clickSource(qtPath(shoot));
  ModelTesting::drain(*harness.model);
  ASSERT_EVENTUALLY(fileRow("DCIM/100CAM/C003.MP4") != nullptr);
  QQuickItem* quickLook = byName(harness.window, "quickLook");
  auto& preview = harness.presenters->preview();
  auto* previewWindow = harness.engine->rootObjects().first()->findChild<QQuickWindow*>("previewWindow");
  ASSERT_NE(previewWindow, nullptr);
  auto& theme = harness.presenters->theme();
  theme.setAppearance(QStringLiteral("dark"));
  struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  } keys[] = {{Qt::Key_Escape, Qt::NoModifier}, {Qt::Key_W, Qt::ControlModifier}};
  for (const auto& key : keys) {
    SCOPED_TRACE(QKeySequence(key.key | key.modifiers).toString().toStdString());
    ASSERT_TRUE(press(fileRow("DCIM/100CAM/C003.MP4")));
    ASSERT_EVENTUALLY(quickLook->isVisible());
    ASSERT_TRUE(press(quickLook));
    ASSERT_EVENTUALLY(preview.state() == PreviewLoader::State::NoPicture);
    ASSERT_EVENTUALLY(previewWindow->isVisible());
    previewWindow->requestActivate();
    ASSERT_EVENTUALLY(QGuiApplication::focusWindow() == previewWindow);
    QQuickItem* open = findItem(previewWindow->contentItem(),
                                [](QQuickItem* item) { return item->objectName() == "openWithDefault"; });
    ASSERT_NE(open, nullptr);
    auto* background = open->property("background").value<QQuickItem*>();
    ASSERT_NE(background, nullptr);
    EXPECT_NE(background->property("color").value<QColor>().lightness(), 255);
    auto* label = open->property("contentItem").value<QQuickItem*>();
    EXPECT_EQ(label->property("color").value<QColor>(), theme.text());
    EXPECT_EQ(previewWindow->color(), theme.background());
    if (key.key == Qt::Key_Escape && !qEnvironmentVariable("TARNWICK_SCREENSHOT_DIR").isEmpty())
      previewWindow->grabWindow().save(qEnvironmentVariable("TARNWICK_SCREENSHOT_DIR") + "/preview-dark.png");
    QTest::keyClick(previewWindow, key.key, key.modifiers);
    EXPECT_EVENTUALLY(preview.state() == PreviewLoader::State::Empty);
    EXPECT_EVENTUALLY(!previewWindow->isVisible());
  }
  // The button that opens it names the application's own window.
  EXPECT_EQ(quickLook->property("help").toString(), "在Fennoway预览窗口中快速查看");
}

TEST_F(IngestWindow, TheRescanButtonIsDisabledWhileAJobRuns) {
  add(shoot);
  harness.presenters->workbench().clickSource(qtPath(shoot));
  ModelTesting::drain(*harness.model);
  QQuickItem* rescan = byName(harness.window, "rescan");
  ASSERT_EVENTUALLY(rescan->isVisible() && rescan->isEnabled());
  harness.model->setBusy(true);
  EXPECT_EVENTUALLY(!rescan->isEnabled());
  EXPECT_TRUE(rescan->isVisible());
  harness.model->setBusy(false);
  ASSERT_EVENTUALLY(rescan->isEnabled());
  ASSERT_TRUE(press(rescan));
  EXPECT_TRUE(harness.model->scanning());
  EXPECT_EVENTUALLY(byName(harness.window, "scanSpinner")->isVisible());
  ModelTesting::drain(*harness.model);
}

}  // namespace

// At the window's first size (1440 × 900) with a message banner and the transfer status showing,
// the file list still has room for rows and the sidebar for several source cards; the closing
// card gives way there and comes back in a taller window. A banner that arrives after the scan
// is laid out at its own height (it once took the file list's room, laid out at the height its
// text had before the banner knew its width).
TEST_F(IngestWindow, AShortWindowKeepsRoomForFileRowsAndSourceCards) {
  addThreeSources();
  harness.model->selectSource(qtPath(shoot));
  ModelTesting::drain(*harness.model);
  harness.model->setMessage(QStringLiteral("扫描失败：没有权限"));
  ASSERT_EVENTUALLY(fileRows() == 4 && fileRow("AUDIO/take1.wav") != nullptr);
  ASSERT_EVENTUALLY(shownOnScreen(byName(harness.window, "messageBanner")));

  struct Size {
    int height;
    double fileRowsShown;     // at least
    double sourceCardsShown;  // at least
    bool closingCard;
  } sizes[] = {{900, 2.0, 2.5, false}, {1100, 5.0, 2.5, true}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(size.height);
    harness.window->resize(1440, size.height);
    // A real X server answers the resize later, and the layouts follow over the next frames:
    // the checks wait for the settled layout (the root item at the window's new height, the
    // list and the sidebar laid out in it), never for a fixed time.
    ASSERT_EVENTUALLY(harness.window->height() == size.height &&
                      harness.window->contentItem()->height() == size.height);
    settle(harness.window);
    const double rowHeight = fileRow("AUDIO/take1.wav")->height();
    (void)TARNWICK_WAIT_FOR(fileList()->height() >= size.fileRowsShown * rowHeight, 5000);
    EXPECT_GE(fileList()->height(), size.fileRowsShown * rowHeight);
    ASSERT_NE(card("shoot"), nullptr);
    const double cardHeight = card("shoot")->height();
    (void)TARNWICK_WAIT_FOR(byName(harness.window, "sourceRows")->height() >= size.sourceCardsShown * cardHeight, 5000);
    EXPECT_GE(byName(harness.window, "sourceRows")->height(), size.sourceCardsShown * cardHeight);
    EXPECT_EVENTUALLY_EQ(byName(harness.window, "closingCard")->isVisible(), size.closingCard);
  }
}
