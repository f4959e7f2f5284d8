// The window's memory over a card of many files: the real window offscreen (model, runner,
// engine and report writer), the card scanned into the ingest page, then one job that copies it
// to two folders and verifies every copy by SHA-256. Prints the resident size with the file list
// shown and before the job, the peak during the job, and the resident size once the job has
// ended and the window has settled. A benchmark to run by hand (bench/memory runs it):
//
//   bench-window-memory CARD-FOLDER SCRATCH-FOLDER
//
// The scratch folder should be new; the copies and the window's state go there. For a heap
// profile, BENCH_STOP_AT=before (or after) ends the process just before the job (or once it has
// ended and the window has settled), so that what a heap profiler counts as leaked is what the
// window holds there; compare the two (heaptrack_print -d BEFORE AFTER). BENCH_SECOND_JOB=1 runs
// the same job once more afterwards (every copy is then found in place): whether what stayed
// after the first is a cache the second reuses or grows again.
#include <QtQml/qqmlextensionplugin.h>
#include <QApplication>
#include <QEventLoop>
#include <QQuickStyle>
#include <QTest>
#include <QTimer>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchJobSettings.h"
#include "Model/PathText.h"
#include "WindowHarness.h"

Q_IMPORT_QML_PLUGIN(Quillmere_ViewsPlugin)

namespace {

using Page = Quillmere::StorrowModel::WorkspacePage;

// A field of /proc/self/status in KiB ("VmRSS", "VmHWM"); -1 when absent.
long statusKiB(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  return -1;
}

// Starts the peak (VmHWM) again from the present resident size.
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

void runFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

double mib(long kib) { return static_cast<double>(kib) / 1024.0; }

// The allocator's own count: what the heap holds in use, and what it keeps freed, in KiB.
struct HeapKiB {
  long inUse, kept;
};
HeapKiB heapKiB() {
  const struct mallinfo2 info = mallinfo2();
  return {static_cast<long>((info.uordblks + info.hblkhd) / 1024), static_cast<long>(info.fordblks / 1024)};
}

// Ends the process here when BENCH_STOP_AT names this point; nothing is destroyed first.
void stopAt(const char* point) {
  if (qEnvironmentVariable("BENCH_STOP_AT") != QLatin1String(point)) return;
  std::fflush(stdout);
  std::exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s CARD-FOLDER SCRATCH-FOLDER\n", argv[0]);
    return 2;
  }
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QQuickStyle::setStyle(QStringLiteral("Fusion"));
  QApplication application(argc, argv);
  const std::filesystem::path card = std::filesystem::absolute(argv[1]), scratch = std::filesystem::absolute(argv[2]);
  const auto d1 = scratch / "d1", d2 = scratch / "d2";
  std::filesystem::create_directories(d1);
  std::filesystem::create_directories(d2);

  ViewsTesting::WindowHarness harness;
  if (!harness.load() || !QTest::qWaitForWindowExposed(harness.window)) {
    std::fprintf(stderr, "the window did not load\n");
    return 1;
  }
  Quillmere::StorrowModel& model = *harness.model;
  Quillmere::SavedSettings settings = model.settings();
  settings.targets = {Quillmere::TargetItem{d1.string()}, Quillmere::TargetItem{d2.string()}};
  BenchSupport::useBenchJob(settings);
  model.setSettings(settings);
  model.setPage(Page::Ingest);
  model.addSource(Quillmere::qtPath(card));
  ModelTesting::drain(model);
  runFor(1000);
  const std::size_t listed = model.files().size();
  const long before = statusKiB("VmRSS"), beforeAnonymous = statusKiB("RssAnon");
  const HeapKiB heapBefore = heapKiB();
  stopAt("before");

  resetPeak();
  harness.runner->enqueueSelectedSources(std::vector<std::string>{card.string()});
  if (model.queue().size() != 1) {
    std::fprintf(stderr, "not queued: %s\n", model.message().toStdString().c_str());
    return 1;
  }
  model.setQueueEnabled(true);
  harness.runner->runNextQueuedJob();
  if (!QTest::qWaitFor([&] { return !model.busy(); }, 7'200'000)) return 1;
  const long peak = statusKiB("VmHWM");
  // Whatever the end of the job left to the event loop (the state files, the pages) is done.
  runFor(3000);
  const long after = statusKiB("VmRSS"), afterAnonymous = statusKiB("RssAnon");
  const HeapKiB heapAfter = heapKiB();
  stopAt("after");
  // What of it is memory already freed that the allocator still keeps.
  malloc_trim(0);
  const long trimmed = statusKiB("VmRSS");
  const auto& job = model.queue().front();
  const bool completed = job.status == Quillmere::QueueJob::Status::completed;
  std::printf(
      "window: %zu files listed; RSS before the job %.1f MiB, peak during it %.1f MiB, after it %.1f MiB "
      "(%+.1f MiB, of which %+.1f MiB not mapped from files; %.1f MiB after malloc_trim); %s\n",
      listed, mib(before), mib(peak), mib(after), mib(after - before), mib(afterAnonymous - beforeAnonymous),
      mib(trimmed), completed ? "completed" : job.detail.c_str());
  std::printf(
      "heap: in use before the job %.1f MiB, after it %.1f MiB; freed but kept by the allocator %.1f / %.1f MiB\n",
      mib(heapBefore.inUse), mib(heapAfter.inUse), mib(heapBefore.kept), mib(heapAfter.kept));
  if (!completed || !qEnvironmentVariableIsSet("BENCH_SECOND_JOB")) return completed ? 0 : 1;

  resetPeak();
  harness.runner->enqueueSelectedSources(std::vector<std::string>{card.string()});
  model.setQueueEnabled(true);
  harness.runner->runNextQueuedJob();
  if (!QTest::qWaitFor([&] { return !model.busy(); }, 7'200'000)) return 1;
  const long secondPeak = statusKiB("VmHWM");
  runFor(3000);
  const long secondAfter = statusKiB("VmRSS"), secondAnonymous = statusKiB("RssAnon");
  const auto& second = model.queue().back();
  const bool secondCompleted = model.queue().size() == 2 && second.status == Quillmere::QueueJob::Status::completed;
  std::printf(
      "second job: peak during it %.1f MiB, after it %.1f MiB (%+.1f MiB since the first ended, of which "
      "%+.1f MiB not mapped from files); %s\n",
      mib(secondPeak), mib(secondAfter), mib(secondAfter - after), mib(secondAnonymous - afterAnonymous),
      secondCompleted ? "completed" : second.detail.c_str());
  return secondCompleted ? 0 : 1;
}
