// The real application process: it starts over a fresh state folder and keeps running, and
// a second start over the same folder hands "show the window" to it and exits 0.
#include <QProcess>
#include <QTest>

#include <filesystem>

#include <gtest/gtest.h>

#include "EventualChecks.h"
#include "TempDir.h"

namespace {

QProcessEnvironment environmentFor(const TestSupport::TempDir& temp) {
  auto environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  environment.insert("XDG_DATA_HOME", QString::fromStdString((temp / "data").string()));
  environment.insert("XDG_CONFIG_HOME", QString::fromStdString((temp / "config").string()));
  environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(temp.path().string()));
  // No session bus: no portal and no file manager to ask.
  environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
  return environment;
}

TEST(Application, SecondStartHandsOverAndExitsZero) {
  TestSupport::TempDir temp;
  auto socket = temp / "data" / "Pellamore" / ".pellamore.socket";

  QProcess first;
  first.setProcessEnvironment(environmentFor(temp));
  first.start(TARNWICK_APP, {});
  ASSERT_TRUE(first.waitForStarted());
  ASSERT_EVENTUALLY_WITHIN(std::filesystem::exists(socket), 20000);
  EXPECT_EQ(first.state(), QProcess::Running);

  QProcess second;
  second.setProcessEnvironment(environmentFor(temp));
  second.start(TARNWICK_APP, {});
  ASSERT_TRUE(second.waitForFinished(20000));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
  EXPECT_EQ(first.state(), QProcess::Running);

  first.terminate();
  EXPECT_TRUE(first.waitForFinished(20000));
}

}  // namespace
