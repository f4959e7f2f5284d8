// How the ingest page copes with a large card: scans a folder of 50,000 small files (or the
// count given as the first argument) into the real window offscreen, then prints the time from
// showing the ingest page to its first frame and the frame times while the file list scrolls.
// A benchmark to run by hand: build/bench/bench-ingest-list [files]
#include <QtQml/qqmlextensionplugin.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "Model/PathText.h"
#include "WindowFrames.h"
#include "WindowHarness.h"
#include "WindowItems.h"

Q_IMPORT_QML_PLUGIN(Quillmere_ViewsPlugin)

namespace {

using BenchSupport::nextFrame;
using Page = Quillmere::StorrowModel::WorkspacePage;

void makeCard(const std::filesystem::path& root, int files) {
  constexpr int perFolder = 500;
  for (int index = 0; index < files; ++index) {
    auto folder = root / "DCIM" / (std::to_string(100 + index / perFolder) + "CAMRA");
    if (index % perFolder == 0) std::filesystem::create_directories(folder);
    char name[32];
    std::snprintf(name, sizeof name, "%s_%05d.%s", index % 3 == 0 ? "C" : "DSC", index,
                  index % 3 == 0   ? "MP4"
                  : index % 3 == 1 ? "ARW"
                                   : "JPG");
    std::ofstream(folder / name) << "x";
  }
}

double percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1));
  return values[at];
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QQuickStyle::setStyle(QStringLiteral("Fusion"));
  QApplication application(argc, argv);
  const int files = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50'000;

  ViewsTesting::WindowHarness harness;
  auto card = harness.base.temp / "CARD";
  QElapsedTimer clock;
  clock.start();
  makeCard(card, files);
  std::printf("made %d files in %.0f ms\n", files, static_cast<double>(clock.elapsed()));

  if (!harness.load() || !QTest::qWaitForWindowExposed(harness.window)) {
    std::fprintf(stderr, "the window did not load\n");
    return 1;
  }
  // Scanned while another page shows, so the page is built over a finished scan.
  harness.model->setPage(Page::History);
  clock.restart();
  harness.model->addSource(Quillmere::qtPath(card));
  ModelTesting::drain(*harness.model);
  std::printf("scan: %zu files in %.0f ms\n", harness.model->files().size(), static_cast<double>(clock.elapsed()));

  nextFrame(harness.window);
  clock.restart();
  harness.model->setPage(Page::Ingest);
  QQuickItem* list = nullptr;
  if (!QTest::qWaitFor([&] { return (list = ViewsTesting::byName(harness.window, "fileList")) != nullptr; }, 5000) ||
      !nextFrame(harness.window)) {
    std::fprintf(stderr, "the ingest page did not draw\n");
    return 1;
  }
  std::printf("ingest page to first frame: %.1f ms (%d rows)\n", static_cast<double>(clock.nsecsElapsed()) / 1e6,
              list->property("count").toInt());

  // Scrolls by a little over a screenful per frame, then jumps to the end and back.
  std::vector<double> frames;
  const double height = list->height();
  const double end = list->property("contentHeight").toDouble() - height;
  auto frameAt = [&](double y) {
    clock.restart();
    list->setProperty("contentY", y);
    if (!nextFrame(harness.window)) return false;
    frames.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    return true;
  };
  for (double y = 0; y < std::min(end, height * 400); y += height * 0.37)
    if (!frameAt(y)) return 1;
  const std::size_t stepped = frames.size();
  if (!frameAt(end) || !frameAt(0)) return 1;
  std::vector<double> steps(frames.begin(), frames.begin() + static_cast<std::ptrdiff_t>(stepped));
  std::printf("scrolling: %zu frames, median %.2f ms, p95 %.2f ms, max %.2f ms\n", steps.size(), percentile(steps, 0.5),
              percentile(steps, 0.95), percentile(steps, 1.0));
  std::printf("jump to the end: %.2f ms, back to the top: %.2f ms\n", frames[stepped], frames[stepped + 1]);
  return 0;
}
