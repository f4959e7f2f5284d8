// The real application process: it starts over a fresh state folder and keeps running, and
// a second start over the same folder hands "show the window" to it and exits 0, whatever the
// length of the state folder's path.
#include <QProcess>
#include <QTest>

#include <filesystem>

#include <gtest/gtest.h>

#include "EventualChecks.h"
#include "Platform/InstanceChannel.h"
#include "TempDir.h"

namespace {

QProcessEnvironment environmentFor(const TestSupport::TempDir& temp, const std::filesystem::path& dataHome) {
  auto environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  environment.insert("XDG_DATA_HOME", QString::fromStdString(dataHome.string()));
  environment.insert("XDG_CONFIG_HOME", QString::fromStdString((temp / "config").string()));
  environment.insert("XDG_RUNTIME_DIR", QString::fromStdString((temp / "run").string()));
  // No session bus: no portal and no file manager to ask.
  environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
  return environment;
}

TEST(Application, SecondStartHandsOverAndExitsZero) {
  TestSupport::TempDir temp;
  std::filesystem::create_directories(temp / "run");
  std::filesystem::permissions(temp / "run", std::filesystem::perms::owner_all);
  struct Case {
    const char* what;
    std::filesystem::path dataHome;
  } cases[] = {
      {"a short state folder", temp / "data"},
      // Past the 108 bytes of a socket address.
      {"a long state folder", temp / std::string(60, 'l') / std::string(60, 'o') / std::string(60, 'n')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto address =
        Quillmere::InstanceChannel::address(c.dataHome / "Pellamore", QString::fromStdString((temp / "run").string()));
    ASSERT_FALSE(address.abstract);

    QProcess first;
    first.setProcessEnvironment(environmentFor(temp, c.dataHome));
    first.start(TARNWICK_APP, {});
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_EVENTUALLY_WITHIN(std::filesystem::exists(address.name.toStdString()), 20000);
    EXPECT_EQ(first.state(), QProcess::Running);

    QProcess second;
    auto secondEnvironment = environmentFor(temp, c.dataHome);
    // Started by a launcher, it brings a token for raising the window.
    secondEnvironment.insert("XDG_ACTIVATION_TOKEN", "launcher/Fennoway/42_TIME7");
    second.setProcessEnvironment(secondEnvironment);
    second.start(TARNWICK_APP, {});
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);

    first.terminate();
    EXPECT_TRUE(first.waitForFinished(20000));
  }
}

}  // namespace
