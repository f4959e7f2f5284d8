// The window's small Linux services: the single-instance hand-off socket, the file
// manager's URIs, the portal's colour-scheme values and the quit question.
#include <QAbstractButton>
#include <QDBusVariant>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QtConcurrent>

#include <gtest/gtest.h>

#include "EventualChecks.h"
#include "Platform/FileManagerReveal.h"
#include "Platform/InstanceChannel.h"
#include "Platform/PortalAppearance.h"
#include "Platform/QtAlerts.h"
#include "TempDir.h"

using namespace Quillmere;

namespace {

TEST(InstanceChannel, SecondStartHandsShowToTheFirst) {
  TestSupport::TempDir temp;
  InstanceChannel channel(temp.path());
  ASSERT_TRUE(channel.listening()) << channel.errorString().toStdString();
  EXPECT_TRUE(std::filesystem::exists(InstanceChannel::socketPath(temp.path())));
  QSignalSpy shown(&channel, &InstanceChannel::showRequested);

  // The second start blocks on its socket; it runs beside the first's event loop.
  auto handOff = QtConcurrent::run([folder = temp.path()] { return InstanceChannel::handOff(folder); });
  ASSERT_EVENTUALLY(handOff.isFinished());
  EXPECT_TRUE(handOff.result());
  EXPECT_EQ(shown.count(), 1);
}

TEST(InstanceChannel, NobodyListeningMeansNoHandOff) {
  TestSupport::TempDir temp;
  EXPECT_FALSE(InstanceChannel::handOff(temp.path(), 500));
  {
    // A socket file left by a copy that is gone is taken over by the next one.
    InstanceChannel first(temp.path());
  }
  InstanceChannel next(temp.path());
  EXPECT_TRUE(next.listening());
}

TEST(FileManagerReveal, UrisEncodeEveryAwkwardCharacter) {
  struct Case {
    const char* path;
    const char* uri;
  } cases[] = {
      {"/home/u/.local/share/Pellamore", "file:///home/u/.local/share/Pellamore"},
      {"/media/u/卡 #1/100%", "file:///media/u/%E5%8D%A1%20%231/100%25"},
      {"/tmp/a?b", "file:///tmp/a%3Fb"},
  };
  for (const auto& c : cases) EXPECT_EQ(fileManagerUri(c.path).toStdString(), c.uri) << c.path;
  EXPECT_EQ(revealFallbackFolder("/home/u/.local/share/Pellamore"), "/home/u/.local/share");
  EXPECT_EQ(revealFallbackFolder("/home/u/.local/share/Pellamore/"), "/home/u/.local/share");
}

TEST(PortalAppearance, ColorSchemeValues) {
  struct Case {
    QVariant value;
    SystemScheme scheme;
  } cases[] = {
      {QVariant(1u), SystemScheme::dark},
      {QVariant(2u), SystemScheme::light},
      {QVariant(0u), SystemScheme::unknown},
      {QVariant(7u), SystemScheme::unknown},
      {QVariant::fromValue(QDBusVariant(QVariant(1u))), SystemScheme::dark},
      {QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(QVariant(2u))))), SystemScheme::light},
      {QVariant(QStringLiteral("dark")), SystemScheme::unknown},
      {QVariant(), SystemScheme::unknown},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(schemeFromPortalValue(cases[i].value), cases[i].scheme) << i;
}

TEST(PortalAppearance, WithoutAPortalTheSchemeIsUnknown) {
  // A bus that is not connected stands for a session without a portal.
  PortalAppearance portal(QDBusConnection(QStringLiteral("nothing")));
  EXPECT_EQ(portal.scheme(), SystemScheme::unknown);
}

TEST(QtAlerts, QuitQuestionOffersContinueFirstAndStopSecond) {
  QMessageBox box;
  QAbstractButton* stop = QtAlerts::prepareQuitQuestion(box);
  EXPECT_EQ(box.text(), "拷贝仍在进行");
  EXPECT_EQ(box.informativeText(), "结束任务后才能退出。已完成文件会保留，未完成文件下次从头拷贝。");
  ASSERT_EQ(box.buttons().size(), 2);
  EXPECT_EQ(box.defaultButton()->text(), "继续拷贝");
  EXPECT_EQ(box.escapeButton()->text(), "继续拷贝");
  EXPECT_EQ(stop->text(), "终止任务并退出");
}

}  // namespace
