// States that must describe what is true now, in the real window offscreen: a finished job's
// verdict beside another card names the card it belongs to, and an empty scan names what
// emptied it.
#include <QQuickItem>
#include <QTest>

#include <filesystem>

#include <gtest/gtest.h>

#include "CameraShoots.h"
#include "EventualChecks.h"
#include "TempDir.h"
#include "Views/Theme/Theme.h"
#include "WindowHarness.h"
#include "WindowItems.h"
#include "WindowScreenshot.h"

using namespace Quillmere;
using Page = StorrowModel::WorkspacePage;
namespace fs = std::filesystem;

namespace {

QString staleTextOf(QQuickItem* item) { return item ? item->property("text").toString() : QStringLiteral("<none>"); }

TEST(StaleStateWindow, AVerifiedJobBesideACardNeverCopiedNamesItsOwnCard) {
  for (const char* appearance : {"light", "dark"}) {
    ViewsTesting::WindowHarness harness;
    harness.presenters->theme().setAppearance(appearance);
    ASSERT_TRUE(harness.load());
    harness.model->setPage(Page::Ingest);
    auto item = [&](const char* name) { return ViewsTesting::byName(harness.window, QString::fromLatin1(name)); };
    ASSERT_EVENTUALLY(item("startButton") != nullptr);
    harness.useOneDestination();
    ViewsTesting::writeShoot(harness.base.temp / "CARD_A", 3, 4096);
    ViewsTesting::writeShoot(harness.base.temp / "CARD_B", 2, 4096);
    const auto cardA = QString::fromStdString((harness.base.temp / "CARD_A").string());
    const auto cardB = QString::fromStdString((harness.base.temp / "CARD_B").string());
    harness.model->addSource(cardA);
    ASSERT_EVENTUALLY_WITHIN(harness.model->scanCompleted(), 30'000);
    ASSERT_TRUE(ViewsTesting::press(item("startButton")));
    ASSERT_EVENTUALLY_WITHIN(!harness.model->busy() && harness.model->success(), 60'000);
    const auto verdict = staleTextOf(item("transferPhase"));
    EXPECT_TRUE(verdict.startsWith(QStringLiteral("所选范围的全部副本已通过 "))) << verdict.toStdString();

    harness.model->addSource(cardB);
    harness.model->selectSource(cardB);
    ASSERT_EVENTUALLY_WITHIN(harness.model->scanCompleted(), 30'000);
    EXPECT_EVENTUALLY_EQ(staleTextOf(item("transferPhase")), QStringLiteral("上一任务 · CARD_A：") + verdict);
    ViewsTesting::saveScreenshot(harness.window, QStringLiteral("verdict-of-another-card-%1").arg(appearance));

    // Back on its own card the verdict reads as it is.
    harness.model->selectSource(cardA);
    EXPECT_EVENTUALLY_EQ(staleTextOf(item("transferPhase")), verdict);

    // An extension filter that leaves nothing is named, with "仅拷贝媒体" off.
    auto settings = harness.model->settings();
    settings.mediaOnly = false;
    settings.extensionFilter = "MOV";
    harness.model->setSettings(settings);
    harness.model->selectSource(cardB);
    ASSERT_EVENTUALLY_WITHIN(harness.model->scanCompleted(), 30'000);
    EXPECT_EVENTUALLY_EQ(staleTextOf(item("bannerText")),
                         QStringLiteral("当前目录没有符合扩展名筛选的文件。可调整扩展名筛选后重新扫描。"));
    ViewsTesting::saveScreenshot(harness.window, QStringLiteral("empty-by-extension-%1").arg(appearance));
  }
}

}  // namespace
