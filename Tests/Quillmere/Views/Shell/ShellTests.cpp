// The navigation table (every menu command and shortcut to its page or action), the header
// links, the footer's counts and version, drops onto the window, revealing the state folder and
// the media information of the selected preview file.
#include <QKeySequence>
#include <QUrl>

#include <fstream>
#include <set>

#include <gtest/gtest.h>

#include "EventualChecks.h"
#include "Model/PathText.h"
#include "TempDir.h"
#include "Views/Shell/DropRules.h"
#include "Views/Shell/Shell.h"
#include "Views/Shell/ShellCommands.h"
#include "WindowHarness.h"

using namespace Quillmere;
using Page = StorrowModel::WorkspacePage;

namespace {

// Checks the shell from its fixed tables to its effects on the model. The command table is first
// compared entry by entry, then each command is performed in a fresh harness to see that it
// changes the page or triggers its action. Further tests read the footer and guide texts, reveal
// paths, follow the media information of a selected file and drop URLs. Where a test starts
// background work such as a scan, it drains the model before checking the outcome or finishing.
struct CommandCase {
  const char* id;
  const char* title;
  const char* shortcut;  // empty: none
  std::optional<Page> page;
};

// The order is part of the expectation, since entries are compared by index. Two commands,
// releaseNotes and features, lead to the same page under different ids.
const CommandCase commandCases[] = {
    {"addSource", "添加数据源…", "Ctrl+O", std::nullopt},
    {"addTarget", "添加拷贝目标…", "Ctrl+Shift+O", std::nullopt},
    {"preferences", "外观与偏好…", "Ctrl+,", Page::Settings},
    {"releaseNotes", "Linux 版版本与更新说明", "", Page::Updates},
    {"quit", "退出", "Ctrl+Q", std::nullopt},
    {"refresh", "刷新存储设备", "Ctrl+R", std::nullopt},
    {"history", "拷贝记录", "Ctrl+2", Page::History},
    {"ingest", "导入工作台", "Ctrl+1", Page::Ingest},
    {"queue", "任务队列", "Ctrl+3", Page::Queue},
    {"workflow", "工作流与预设", "Ctrl+4", Page::Workflow},
    {"guide", "Fennoway使用说明", "Ctrl+Shift+/", Page::Help},
    {"features", "软件功能与版本说明", "", Page::Updates},
};

TEST(ShellCommands, TableHoldsEveryCommandWithItsTitleShortcutAndPage) {
  // Stops the test on a different size, so the indexing below stays within both tables.
  ASSERT_EQ(shellCommands().size(), std::size(commandCases));
  std::set<std::string> sequences;
  for (std::size_t i = 0; i < std::size(commandCases); ++i) {
    const auto& command = shellCommands()[i];
    const auto& expected = commandCases[i];
    EXPECT_STREQ(command.id, expected.id);
    EXPECT_STREQ(command.title, expected.title);
    EXPECT_STREQ(command.shortcut, expected.shortcut);
    // Commands without a page are left to the next test, which performs them.
    if (expected.page) {
      EXPECT_EQ(std::get<Page>(command.target), *expected.page) << expected.id;
    }
    // Commands without a shortcut are passed over; two of them share the empty text and would
    // otherwise be reported as a duplicate.
    if (*command.shortcut) {
      EXPECT_FALSE(QKeySequence(QString::fromLatin1(command.shortcut)).isEmpty()) << command.shortcut;
      EXPECT_TRUE(sequences.insert(command.shortcut).second) << "shortcut used twice: " << command.shortcut;
    }
  }
}

TEST(ShellCommands, EveryCommandReachesItsPageOrAction) {
  for (const auto& expected : commandCases) {
    SCOPED_TRACE(expected.id);
    // A new harness per command, so that panels shown and quit requests are counted from zero.
    ViewsTesting::WindowHarness harness;
    auto& shell = harness.presenters->shell();
    // From a page none of them shows.
    harness.model->setPage(Page::Workflow == expected.page ? Page::History : Page::Workflow);
    // Comparing a page with an empty optional gives false, so action commands start on Workflow,
    // and the workflow command itself starts on History. An action that wrongly moved to another
    // page is then noticed below.
    Page before = harness.model->page();
    harness.base.volumes->volumes.push_back(
        MountedVolume{"/media/CARD", "CARD", "C-1", VolumeValues{true, true, false, true, 1000, 500}});
    ASSERT_TRUE(shell.perform(QString::fromLatin1(expected.id)));
    if (expected.page) {
      EXPECT_EQ(harness.model->page(), *expected.page);
      continue;
    }
    EXPECT_EQ(harness.model->page(), before);
    std::string id = expected.id;
    // Each action is recognised by its id. One added to the table needs its own branch here, or
    // nothing beyond the unchanged page is checked for it.
    if (id == "addSource") {
      ASSERT_EQ(harness.base.panels->shown.size(), 1u);
      EXPECT_EQ(harness.base.panels->shown[0].first, "选择存储卡或素材文件夹");
    } else if (id == "addTarget") {
      ASSERT_EQ(harness.base.panels->shown.size(), 1u);
      EXPECT_EQ(harness.base.panels->shown[0].first, "选择主盘、备份盘或已挂载的 NAS 目录");
    } else if (id == "quit") {
      // Asked once the menu's handler has returned, so that the menu closes first.
      EXPECT_EQ(harness.quitRequests, 0);
      EXPECT_EVENTUALLY_EQ(harness.quitRequests, 1);
    } else if (id == "refresh") {
      // The volume mounted since start-up is listed now.
      EXPECT_TRUE(harness.base.panels->shown.empty());
      ASSERT_EQ(harness.model->sources().size(), 1u);
      EXPECT_EQ(harness.model->sources()[0].url, std::filesystem::path("/media/CARD"));
    }
  }
  ViewsTesting::WindowHarness harness;
  // An unknown id is refused by the return value.
  EXPECT_FALSE(harness.presenters->shell().perform("nothing"));
}

TEST(ShellCommands, NavigationRowsAndHeaderLinks) {
  struct Row {
    const char* title;
    const char* symbol;
    Page page;
    const char* shortcut;
  } rows[] = {
      {"导入工作台", "square.and.arrow.down", Page::Ingest, "Ctrl+1"},
      {"任务队列", "list.bullet.rectangle", Page::Queue, "Ctrl+3"},
      {"工作流与预设", "square.stack.3d.up", Page::Workflow, "Ctrl+4"},
      {"拷贝记录", "clock.arrow.circlepath", Page::History, "Ctrl+2"},
      {"外观与偏好", "slider.horizontal.3", Page::Settings, ""},
      {"帮助与使用说明", "questionmark.circle", Page::Help, ""},
  };
  // The Settings and Help rows carry an empty shortcut label although the commands for those pages
  // have Ctrl+, and Ctrl+Shift+/.
  ASSERT_EQ(navigationRows().size(), std::size(rows));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    EXPECT_STREQ(navigationRows()[i].title, rows[i].title);
    EXPECT_STREQ(navigationRows()[i].symbol, rows[i].symbol);
    EXPECT_EQ(navigationRows()[i].page, rows[i].page);
    EXPECT_STREQ(navigationRows()[i].shortcutLabel, rows[i].shortcut);
  }
  EXPECT_STREQ(headerLinks()[0].title, "功能说明");
  EXPECT_EQ(headerLinks()[0].page, Page::Updates);
  EXPECT_STREQ(headerLinks()[1].title, "帮助与使用说明");
  EXPECT_EQ(headerLinks()[1].page, Page::Help);
  EXPECT_STREQ(headerLinks()[2].title, "外观与偏好");
  EXPECT_EQ(headerLinks()[2].page, Page::Settings);
}

TEST(Shell, FooterCountsFollowSourcesAndTargets) {
  ViewsTesting::WindowHarness harness;
  auto& shell = harness.presenters->shell();
  EXPECT_EQ(shell.sourceCount(), "0 个数据源");
  EXPECT_EQ(shell.targetCount(), "0 个拷贝目标");
  EXPECT_EQ(shell.versionLink(), "Linux V1.0 · 版本与更新说明");
  EXPECT_EQ(shell.texts().value("helpSubtitle").toString(), "Tarnwick Fennoway Linux V1.0 · Norvane 出品");
  EXPECT_EQ(shell.texts().value("currentVersionTitle").toString(), "当前版本 1.0");

  // The two sources are made on disk, but the target "t" is not: the target count follows the list
  // in the settings, whether or not the folder exists.
  std::filesystem::create_directories(harness.base.temp / "a");
  std::filesystem::create_directories(harness.base.temp / "b");
  harness.model->addSource(harness.base.temp / "a");
  harness.model->addSource(harness.base.temp / "b");
  // A copy: the added target takes effect when it is handed back through setSettings.
  auto settings = harness.model->settings();
  settings.targets.push_back({(harness.base.temp / "t").string()});
  harness.model->setSettings(settings);
  ModelTesting::drain(*harness.model);
  EXPECT_EQ(shell.sourceCount(), "2 个数据源");
  EXPECT_EQ(shell.targetCount(), "1 个拷贝目标");
}

TEST(Shell, RevealShowsTheStateFolderItselfAndTheGuideNamesIt) {
  ViewsTesting::WindowHarness harness;
  auto& shell = harness.presenters->shell();
  shell.revealStateFolder();
  ASSERT_EQ(harness.revealed.size(), 1u);
  EXPECT_EQ(harness.revealed[0], harness.model->stateURL());
  // The shell gives the folder as text while the model holds a path, so the expected value is
  // converted first.
  EXPECT_EQ(shell.stateFolder(), qtPath(harness.model->stateURL()));
  EXPECT_EQ(shell.stateFolderNote(), "设置与记录保存在：" + shell.stateFolder() + "\n报告位于其 Reports 子目录。");
  // A source or a file, by its exact path; an empty path reveals nothing.
  shell.reveal(QStringLiteral("/media/u/CARD/DCIM/Ä 1.JPG"));
  shell.reveal(QString());
  ASSERT_EQ(harness.revealed.size(), 2u);
  // The space and the non-ASCII letter have to survive the conversion from text to path unescaped.
  // The count of 2 above already shows that the empty path added nothing.
  EXPECT_EQ(harness.revealed[1], fsPath(QStringLiteral("/media/u/CARD/DCIM/Ä 1.JPG")));
}

TEST(Shell, EachNewlySelectedPreviewFileIsInspectedOnce) {
  ViewsTesting::WindowHarness harness;
  auto card = harness.base.temp / "card";
  // The sizes show the unit in use: 2000 bytes reads as 2 KB and 1000 bytes as 1 KB, so a KB is
  // 1000 bytes.
  TestSupport::writeFile(card / "A.MP4", std::string(2000, 'v'));
  TestSupport::writeFile(card / "B.JPG", std::string(1000, 'j'));
  // The prepared facts are keyed by file name, not by full path. 2.0 seconds, 64 by 48 and 25
  // frames become "2.0 秒 · 64 × 48 · 25.00 fps".
  harness.base.media->media["A.MP4"] = MediaFacts{2.0, MediaFacts::VideoTrack{64, 48, 25}};
  harness.base.media->images["B.JPG"] = ImageFacts{6000, 4000, "X100V"};
  harness.model->addSource(card);
  ModelTesting::drain(*harness.model);
  EXPECT_EQ(harness.model->metadata(), "选择文件查看媒体信息");

  // Each step is checked twice: right after the selection, before the background read has
  // finished, and again once the model is drained. The steps build on one another, so their order
  // matters.
  struct Step {
    const char* file;  // empty: nothing selected
    const char* atOnce;
    const char* finished;
  } steps[] = {
      {"A.MP4", "读取媒体信息…", "视频 · 2 KB · 2.0 秒 · 64 × 48 · 25.00 fps"},
      // The same file again reads nothing: the finished text stays.
      {"A.MP4", "视频 · 2 KB · 2.0 秒 · 64 × 48 · 25.00 fps", "视频 · 2 KB · 2.0 秒 · 64 × 48 · 25.00 fps"},
      {"B.JPG", "读取媒体信息…", "JPG · 1 KB · 6000 × 4000 · X100V"},
      {"", "选择文件查看媒体信息", "选择文件查看媒体信息"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.file);
    // An empty name becomes a null string, which clears the selection; joining it to the card's
    // path would select the folder instead.
    harness.model->setSelectedFile(*step.file ? QString::fromStdString((card / step.file).string()) : QString());
    EXPECT_EQ(harness.model->metadata(), step.atOnce);
    ModelTesting::drain(*harness.model);
    EXPECT_EQ(harness.model->metadata(), step.finished);
  }
}

// fromLocalFile escapes characters such as # and %, which would be read as URL syntax if the path
// were pasted into a URL string.
QUrl local(const std::filesystem::path& path) { return QUrl::fromLocalFile(qtPath(path)); }

TEST(DropRules, OnlyLocalFilesInTheirOrder) {
  struct Case {
    const char* name;
    QList<QUrl> urls;
    std::vector<std::string> paths;
  } cases[] = {
      {"empty", {}, {}},
      {"local ones in order", {QUrl("file:///b"), QUrl("file:///a")}, {"/b", "/a"}},
      {"web and local", {QUrl("https://example.com/x"), QUrl("file:///a")}, {"/a"}},
      {"not a URL", {QUrl()}, {}},
      {"remote host", {QUrl("file://server/share/x")}, {}},
      {"localhost", {QUrl("file://localhost/a")}, {"/a"}},
      {"hash and percent", {QUrl::fromLocalFile("/m/a#b %c")}, {"/m/a#b %c"}},
      {"smb", {QUrl("smb://nas/share")}, {}},
  };
  for (const auto& c : cases) {
    auto paths = droppedLocalPaths(c.urls);
    std::vector<std::string> texts;
    texts.reserve(paths.size());
    for (const auto& p : paths) texts.push_back(p.string());
    EXPECT_EQ(texts, c.paths) << c.name;
    // One local path is enough to accept a drop, so a mix of web and local URLs is taken and the
    // web ones are left out.
    EXPECT_EQ(acceptsDrop(c.urls), !c.paths.empty()) << c.name;
  }
}

TEST(Shell, DroppingFoldersAddsEachAndShowsTheWorkbench) {
  ViewsTesting::WindowHarness harness;
  auto& shell = harness.presenters->shell();
  std::filesystem::path root = harness.base.temp.path();
  for (const char* name : {"one", "two", "three"}) std::filesystem::create_directories(root / name);
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // it is dropped.
  std::ofstream(root / "clip.mov") << "x";
  harness.model->setPage(Page::History);

  ASSERT_TRUE(shell.drop({local(root / "one"), local(root / "two"), local(root / "three")}));
  EXPECT_EQ(harness.model->page(), Page::Ingest);
  EXPECT_EQ(harness.model->sources().size(), 3u);
  // Folders are added in the order dropped and the last one ends up selected.
  EXPECT_EQ(harness.model->selectedSource().toStdString(), (root / "three").string());

  // Already listed: no second row, but selected again; a file is a source of its own.
  harness.model->setPage(Page::Queue);
  ASSERT_TRUE(shell.drop({local(root / "one"), local(root / "clip.mov")}));
  // Three sources were listed; "one" is already among them and the clip is new, which makes four.
  EXPECT_EQ(harness.model->sources().size(), 4u);
  EXPECT_EQ(harness.model->page(), Page::Ingest);
  // Lets the scans started by the drops finish before the harness is taken down.
  ModelTesting::drain(*harness.model);
}

TEST(Shell, DropOfNonLocalUrlsIsRefusedAndChangesNothing) {
  ViewsTesting::WindowHarness harness;
  harness.model->setPage(Page::History);
  // Both are refused, the second because it names a host. The false result leaves the page where
  // it was, unlike an accepted drop, which moves to Ingest.
  EXPECT_FALSE(harness.presenters->shell().drop({QUrl("https://example.com/a.mov"), QUrl("file://nas/x")}));
  EXPECT_EQ(harness.model->page(), Page::History);
  EXPECT_TRUE(harness.model->sources().empty());
}

TEST(Shell, DropOfAVanishedPathStillShowsTheWorkbenchWithTheMessage) {
  ViewsTesting::WindowHarness harness;
  harness.model->setPage(Page::History);
  // The URL has a local form, so the drop is accepted without asking whether the path exists; the
  // missing folder is reported through the model's message instead.
  EXPECT_TRUE(harness.presenters->shell().drop({local(harness.base.temp.path() / "gone")}));
  EXPECT_EQ(harness.model->page(), Page::Ingest);
  EXPECT_EQ(harness.model->message(), "请添加已挂载的文件夹或存储卡。");
}

}  // namespace
