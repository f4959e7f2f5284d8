// A real job from a memory card in the real window offscreen, through the real runner and
// engine, and what the ingest page offers once it has ended: the verified card to eject (the
// eject service is a fake that answers when told: this machine has no udisks), the card
// recognised as copied so that the start button reads "重新拷贝", and the companion whose
// desktop file names a program that cannot start.
#include <QQuickItem>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ApplicationsFolder.h"
#include "CameraShoots.h"
#include "EventualChecks.h"
#include "TempDir.h"
#include "VolumeDutyFakes.h"
#include "WindowHarness.h"
#include "WindowItems.h"
#include "WindowScreenshot.h"

using namespace Quillmere;
using Page = StorrowModel::WorkspacePage;
namespace fs = std::filesystem;

namespace {

QQuickItem* named(QQuickItem* root, const QString& name) { return ViewsTesting::byName(root, name); }
QString textOf(QQuickItem* item) { return item ? item->property("text").toString() : QStringLiteral("<none>"); }
bool shown(QQuickItem* item) { return item && ViewsTesting::shownOnScreen(item); }

using ViewsTesting::saveScreenshot;

struct CompletedCardWindow : ::testing::Test {
  ViewsTesting::ApplicationsFolder applications;
  std::shared_ptr<ModelTesting::FakeEjector> ejector = std::make_shared<ModelTesting::FakeEjector>();
  ViewsTesting::WindowHarness harness{nullptr, ViewsTesting::WindowSeams{.ejector = ejector, .steadyNow = {}}};
  fs::path temp = harness.base.temp.path();
  fs::path card = temp / "media" / "CARD";
  fs::path out = temp / "out";

  void SetUp() override {
    ViewsTesting::writeShoot(card, 3, 2 * 1024 * 1024);
    fs::create_directories(out);
    ASSERT_TRUE(harness.load());
    harness.model->setPage(Page::Ingest);
    ASSERT_EVENTUALLY(item("startButton") != nullptr);
    auto settings = harness.model->settings();
    settings.targets = {{out.string()}};
    harness.model->setSettings(settings);
    // The card as the volume service lists a card in a reader: removable, with its UUID.
    VolumeValues values{true, true, false, true, 32'000'000'000, 16'000'000'000};
    harness.base.volumes->volumes = {MountedVolume{card, "CARD", std::string("3A5F-1B2C"), values}};
    harness.model->refreshVolumes(true);
    ASSERT_EVENTUALLY(std::any_of(harness.model->sources().begin(), harness.model->sources().end(),
                                  [&](const SourceItem& source) { return source.url == card && source.removable; }));
    harness.model->selectSource(QString::fromStdString(card.string()));
    ASSERT_EVENTUALLY_WITHIN(harness.model->scanCompleted(), 30'000);
  }
  QQuickItem* item(const char* name) { return named(harness.window->contentItem(), QString::fromLatin1(name)); }

  // Starts the card's job from the start bar and waits for its clean end.
  void copyTheCard() {
    ASSERT_TRUE(item("startButton")->isEnabled());
    ASSERT_TRUE(ViewsTesting::press(item("startButton")));
    ASSERT_TRUE(harness.model->busy());
    ASSERT_EVENTUALLY_WITHIN(!harness.model->busy(), 180'000);
    ASSERT_TRUE(harness.model->success())
        << harness.model->phase().toStdString() << " / " << harness.model->message().toStdString();
  }
};

TEST_F(CompletedCardWindow, AVerifiedCardIsOfferedForEjectAndRecognisedForASecondRun) {
  EXPECT_EQ(textOf(item("startButton")), "开始拷贝");
  EXPECT_FALSE(shown(item("ejectCardButton")));
  copyTheCard();
  EXPECT_EQ(ViewsTesting::copiedNames(out), (std::vector<std::string>{"IMG_1000.JPG", "IMG_1001.JPG", "IMG_1002.JPG"}));

  // The card's content is checked against the job's report in the background; once it
  // matches, the start bar offers to copy it again.
  EXPECT_EVENTUALLY(shown(item("ejectCardButton")));
  EXPECT_EQ(textOf(item("ejectCardButton")), "推出卡");
  EXPECT_TRUE(item("ejectCardButton")->isEnabled());
  ASSERT_TRUE(TARNWICK_WAIT_FOR(textOf(item("startButton")) == QStringLiteral("重新拷贝"), 60'000))
      << textOf(item("startButton")).toStdString();
  EXPECT_TRUE(item("startButton")->isEnabled());
  saveScreenshot(harness.window, "completed-card-rerun");

  // Eject: the button waits for the service, then the offer goes with the card.
  ASSERT_TRUE(ViewsTesting::press(item("ejectCardButton")));
  ASSERT_EQ(ejector->requests.size(), 1u);
  EXPECT_EQ(ejector->requests[0].mountPoint, card);
  EXPECT_TRUE(harness.model->ejectingCard());
  EXPECT_EVENTUALLY_EQ(textOf(item("ejectCardButton")), QStringLiteral("正在推出…"));
  EXPECT_FALSE(item("ejectCardButton")->isEnabled());
  saveScreenshot(harness.window, "completed-card-ejecting");
  harness.base.volumes->volumes.clear();
  ejector->answer(0);
  EXPECT_EVENTUALLY(!harness.model->ejectingCard());
  EXPECT_EVENTUALLY(!shown(item("ejectCardButton")));
  EXPECT_EQ(harness.model->message(), "已安全推出 CARD");
}

TEST_F(CompletedCardWindow, AFailedEjectKeepsTheOfferAndSaysWhy) {
  copyTheCard();
  ASSERT_EVENTUALLY(shown(item("ejectCardButton")));
  ASSERT_TRUE(ViewsTesting::press(item("ejectCardButton")));
  ASSERT_EQ(ejector->requests.size(), 1u);
  ejector->answer(0, "目标忙");
  EXPECT_EVENTUALLY(!harness.model->ejectingCard());
  EXPECT_TRUE(harness.model->message().endsWith(QStringLiteral("目标忙"))) << harness.model->message().toStdString();
  EXPECT_EVENTUALLY_EQ(textOf(item("ejectCardButton")), QStringLiteral("推出卡"));
  EXPECT_TRUE(item("ejectCardButton")->isEnabled());
}

TEST_F(CompletedCardWindow, ACompanionThatCannotStartShowsTheLaunchError) {
  {
    std::ofstream entry(applications.applications() / "com.keddrin.ambrelis.desktop");
    entry << "[Desktop Entry]\nType=Application\nName=Ambrelis\nExec=" << (temp / "no-such-program").string()
          << " %U\n";
  }
  copyTheCard();
  ASSERT_EVENTUALLY(shown(item("companionRow")));
  ASSERT_TRUE(ViewsTesting::press(item("companionButton")));
  QQuickItem* message = nullptr;
  ASSERT_EVENTUALLY((message = item("companionAlertMessage")) != nullptr && shown(message));
  // The platform's own description of the failure, with one button and nothing else.
  EXPECT_FALSE(textOf(message).isEmpty());
  EXPECT_NE(textOf(message), "请先安装Ambrelis");
  EXPECT_FALSE(shown(item("companionAlertInformative")) && !textOf(item("companionAlertInformative")).isEmpty());
  EXPECT_EQ(textOf(item("companionAlertFirst")), "好");
  EXPECT_FALSE(shown(item("companionAlertSecond")));
  saveScreenshot(harness.window, "companion-launch-error");
  ASSERT_TRUE(ViewsTesting::press(item("companionAlertFirst")));
  EXPECT_EVENTUALLY(!shown(item("companionAlertMessage")));
  // The page is otherwise as it was.
  EXPECT_TRUE(shown(item("companionRow")));
  EXPECT_TRUE(harness.model->success());
}

}  // namespace
