// Pictures of every page in both appearances, for a person to look at: written only when
// TARNWICK_SCREENSHOT_DIR names a folder (run it under Xvfb for the real font rendering).
#include <QDir>
#include <QImage>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include "Views/Theme.h"
#include "WindowHarness.h"
#include "EventualChecks.h"

using Page = Quillmere::StorrowModel::WorkspacePage;

namespace {

TEST(WindowScreenshots, EveryPageInBothAppearances) {
  QString folder = qEnvironmentVariable("TARNWICK_SCREENSHOT_DIR");
  if (folder.isEmpty()) GTEST_SKIP() << "TARNWICK_SCREENSHOT_DIR is not set";
  QDir().mkpath(folder);
  struct Shot {
    Page page;
    const char* name;
  } shots[] = {{Page::Ingest, "ingest"}, {Page::Settings, "settings"}, {Page::Help, "help"}, {Page::Updates, "updates"}};
  for (const char* appearance : {"light", "dark"}) {
    ViewsTesting::WindowHarness harness;
    harness.presenters->theme().setAppearance(appearance);
    ASSERT_TRUE(harness.load());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(harness.window));
    for (const auto& shot : shots) {
      harness.model->setPage(shot.page);
      QQuickItem* pageArea = harness.engine->rootObjects().first()->findChild<QQuickItem*>("pageArea");
      ASSERT_NE(pageArea, nullptr);
      ASSERT_EVENTUALLY(pageArea->property("item").value<QQuickItem*>() != nullptr);
      QImage image = harness.window->grabWindow();
      ASSERT_FALSE(image.isNull());
      EXPECT_TRUE(image.save(QStringLiteral("%1/%2-%3.png").arg(folder, QString::fromLatin1(shot.name),
                                                                  QString::fromLatin1(appearance))));
    }
  }
}

}  // namespace
