// States that must describe what is true now, in the real window offscreen: a finished job's
// verdict beside another card names the card it belongs to, an empty scan names what emptied
// it, a waiting job's unplugged disk is not shown as free space, and a card refused as a
// stranger is shown as what it is.
#include <QQuickItem>
#include <QTest>

#include <filesystem>

#include <gtest/gtest.h>

#include "CameraShoots.h"
#include "EventualChecks.h"
#include "Model/QueueJob.h"
#include "TempDir.h"
#include "Views/Pages/QueuePage.h"
#include "Views/Theme/Theme.h"
#include "Views/Workbench/TargetStatusModel.h"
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

// A job waits for its disk, whose mount folder stays behind on the disk underneath: the card
// says the disk is not connected rather than showing that disk's free space. Then the job's
// card is pulled and another card comes back under its name: the job is refused, and the page
// shows the files of the card that is there now, as the sidebar lists it.
TEST(StaleStateWindow, AWaitingJobsUnpluggedDiskAndARefusedStrangerShowWhatIsThereNow) {
  for (const char* appearance : {"light", "dark"}) {
    SCOPED_TRACE(appearance);
    ViewsTesting::WindowHarness harness;
    harness.presenters->theme().setAppearance(appearance);
    const fs::path temp = harness.base.temp.path();
    const fs::path card = temp / "media" / "CARD";
    const fs::path disk = temp / "mnt" / "backup";
    harness.base.volumes->setLayout(MountLayout({temp / "media", temp / "mnt"}));
    ViewsTesting::writeShoot(card, 3, 4096);
    fs::create_directories(disk);
    // A card in a reader and a USB disk, as the volume service lists them.
    const VolumeValues inReader{true, true, false, true, 32'000'000'000, 16'000'000'000};
    const VolumeValues usbDisk{false, true, false, true, 2'000'000'000'000, 1'000'000'000'000};
    const MountedVolume theCard{card, "CARD", std::string("3A5F-1B2C"), inReader};
    const MountedVolume theDisk{disk, "backup", std::string("D-1"), usbDisk};
    auto mount = [&](std::vector<MountedVolume> volumes) {
      harness.base.volumes->volumes = std::move(volumes);
      harness.model->refreshVolumes(false);
      // What the window does on a mount or unmount event.
      harness.presenters->targets().refresh();
    };
    ASSERT_TRUE(harness.load());
    auto item = [&](const char* name) { return ViewsTesting::byName(harness.window, QString::fromLatin1(name)); };
    auto fileShown = [&](const char* relative) {
      return ViewsTesting::findItem(item("fileList"), [&](QQuickItem* row) {
               return row->property("relative").toString() == QString::fromLatin1(relative) &&
                      row->inherits("QQuickAbstractButton");
             }) != nullptr;
    };
    harness.model->setPage(Page::Ingest);
    ASSERT_EVENTUALLY(item("startButton") != nullptr);
    auto settings = harness.model->settings();
    settings.targets = {{disk.string()}};
    harness.model->setSettings(settings);
    mount({theCard, theDisk});
    harness.model->selectSource(QString::fromStdString(card.string()));
    ASSERT_EVENTUALLY_WITHIN(harness.model->scanCompleted(), 30'000);
    harness.runner->enqueueSelectedSources();
    ASSERT_EQ(harness.model->queue().size(), 1u);
    harness.model->setPage(Page::Ingest);

    mount({theCard});
    harness.presenters->queuePage().runQueue();
    ASSERT_EVENTUALLY(harness.model->queue().front().status == QueueJob::Status::waitingForMedia)
        << harness.model->phase().toStdString() << " / " << harness.model->message().toStdString() << " / "
        << harness.model->queue().front().detail;
    harness.presenters->targets().refresh();
    EXPECT_EVENTUALLY_EQ(staleTextOf(item("destinationStatus")), QStringLiteral("目录不可用 · 请重新挂载"));
    EXPECT_FALSE(ViewsTesting::shownOnScreen(item("ejectDestination")));
    ViewsTesting::saveScreenshot(harness.window, QStringLiteral("waiting-for-unplugged-disk-%1").arg(appearance));

    // The card goes too; the waiting job keeps its scan on the page.
    mount({});
    ASSERT_TRUE(harness.model->busy());
    EXPECT_TRUE(fileShown("DCIM/100TEST/IMG_1000.JPG"));
    // Another card under the same name, and the disk back.
    fs::remove_all(card);
    TestSupport::writePatternFile(card / "DCIM" / "100OTHER" / "DSC_0001.JPG", 4096, 7);
    mount({MountedVolume{card, "CARD", std::string("77AA-0001"), inReader}, theDisk});
    ASSERT_EVENTUALLY_WITHIN(harness.model->queue().front().status == QueueJob::Status::failed, 10'000);
    EXPECT_FALSE(harness.model->busy());
    EXPECT_EVENTUALLY(fileShown("DCIM/100OTHER/DSC_0001.JPG"));
    EXPECT_FALSE(fileShown("DCIM/100TEST/IMG_1000.JPG"));
    EXPECT_EQ(staleTextOf(item("bannerText")), QStringLiteral("重新连接的存储卷身份不匹配，请接回原存储卡和目标盘。"));
    EXPECT_EVENTUALLY(staleTextOf(item("destinationStatus")).startsWith(QStringLiteral("可用 ")));
    ViewsTesting::saveScreenshot(harness.window, QStringLiteral("refused-stranger-card-%1").arg(appearance));
  }
}

}  // namespace
