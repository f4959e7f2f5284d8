// A picture of the window for a person to look at, written only when TARNWICK_SCREENSHOT_DIR
// names a folder: `name`.png in that folder.
#pragma once

#include <QDir>
#include <QImage>
#include <QQuickWindow>
#include <QString>
#include <QTest>

#include <gtest/gtest.h>

namespace ViewsTesting {

inline void saveScreenshot(QQuickWindow* window, const QString& name) {
  QString folder = qEnvironmentVariable("TARNWICK_SCREENSHOT_DIR");
  if (folder.isEmpty()) return;
  QDir().mkpath(folder);
  QTest::qWait(50);  // lets the scene graph draw the last change before the grab
  QImage image = window->grabWindow();
  ASSERT_FALSE(image.isNull());
  EXPECT_TRUE(image.save(QStringLiteral("%1/%2.png").arg(folder, name)));
}

}  // namespace ViewsTesting
