// Waiting for the window's next frame, for the benchmarks that time the real window offscreen.
#pragma once

#include <QObject>
#include <QQuickWindow>
#include <QTest>

namespace BenchSupport {

// Asks for a frame and waits for it; false when none came within `timeoutMs`.
inline bool nextFrame(QQuickWindow* window, int timeoutMs = 5000) {
  bool swapped = false;
  auto connection = QObject::connect(window, &QQuickWindow::frameSwapped, [&] { swapped = true; });
  window->update();
  bool ok = QTest::qWaitFor([&] { return swapped; }, timeoutMs);
  QObject::disconnect(connection);
  return ok;
}

}  // namespace BenchSupport
