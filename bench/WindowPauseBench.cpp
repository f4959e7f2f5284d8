// How long the window's event loop stops answering while the state files are saved. A probe
// timer ticks every 5 ms on the main thread of the real window (offscreen, with the real model,
// runner and engine); a pause is the time between two ticks. Two scenes:
//   1. a job copies a few GiB to a folder on the same disk as the state folder while a label is
//      typed into the window, one key every 100 ms (settings.json is saved on every key);
//   2. with a history.json of many entries: the time from creating the model (the file written)
//      to the window's first frame, then the pauses when a small job starts and when it ends;
//   3. the same job over the same history with the model and the runner alone (no window), which
//      parts the state files' share of those pauses from the pages'.
// A benchmark to run by hand (the scratch files go to the temporary folder, which should be on
// a real disk):
//   build/bench/bench-window-pause [GiB to copy, default 3] [history entries, default 50000]
#include <QtQml/qqmlextensionplugin.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Model/DefaultEngineCalls.h"
#include "Model/HistoryEntry.h"
#include "Model/QueueJob.h"
#include "StorrowCore/JsonCoding.h"
#include "TempDir.h"
#include "WindowFrames.h"
#include "WindowHarness.h"
#include "WindowItems.h"

Q_IMPORT_QML_PLUGIN(Quillmere_ViewsPlugin)

namespace {

using Clock = std::chrono::steady_clock;
using Quillmere::QueueJob;

double millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Ticks every 5 ms and keeps every gap between two ticks longer than 20 ms.
class PauseProbe {
 public:
  struct Gap {
    Clock::time_point from, to;
    double ms() const { return millis(to - from); }
  };

  PauseProbe() {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto now = Clock::now();
      if (now - last_ > std::chrono::milliseconds(20)) gaps_.push_back({last_, now});
      last_ = now;
    });
  }
  void start() {
    gaps_.clear();
    last_ = Clock::now();
    timer_.start();
  }
  void stop() { timer_.stop(); }

  // The longest gap that overlaps [from, to]; 0 when none did.
  double longest(Clock::time_point from, Clock::time_point to) const {
    double worst = 0;
    for (const auto& gap : gaps_)
      if (gap.to >= from && gap.from <= to) worst = std::max(worst, gap.ms());
    return worst;
  }
  std::size_t count() const { return gaps_.size(); }

 private:
  QTimer timer_;
  Clock::time_point last_;
  std::vector<Gap> gaps_;
};

// Runs the event loop until `done` holds (checked whenever the model notifies), or the timeout.
bool runUntil(Quillmere::StorrowModel& model, const std::function<bool()>& done, int timeoutMs) {
  QEventLoop loop;
  QTimer check;
  check.setInterval(50);
  QObject::connect(&check, &QTimer::timeout, &loop, [&] {
    if (done()) loop.quit();
  });
  QObject::connect(&model, &Quillmere::StorrowModel::busyChanged, &loop, [&] {
    if (done()) loop.quit();
  });
  QTimer::singleShot(timeoutMs, &loop, [&] { loop.exit(1); });
  check.start();
  if (done()) return true;
  return loop.exec() == 0;
}

// Lets the event loop run for a while (the probe keeps ticking).
void runFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

void writeFilled(const std::filesystem::path& path, std::uint64_t bytes, char seed) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  std::string block(1 << 20, '\0');
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(seed + i * 31 % 251);
  for (std::uint64_t written = 0; written < bytes; written += block.size())
    out.write(block.data(), static_cast<std::streamsize>(std::min<std::uint64_t>(block.size(), bytes - written)));
}

QueueJob jobOf(const std::filesystem::path& source, const std::filesystem::path& destination) {
  QueueJob job;
  job.id = "J-bench";
  job.historyID = "0F0E0D0C-0B0A-4908-8706-050403020100";
  job.source = source.string();
  job.targets = {destination.string()};
  job.namespace_ = "bench";
  job.configuration.source = job.source;
  job.configuration.destinations = {job.targets[0]};
  job.configuration.relativeFolder = job.namespace_;
  job.configuration.keepParents = true;
  job.configuration.mediaOnly = false;
  job.configuration.verify = StorrowCore::VerificationMode::sha256;
  job.status = QueueJob::Status::queued;
  job.detail = "等待开始";
  job.createdAt = std::chrono::system_clock::now();
  return job;
}

// Queues the job and starts it from inside the event loop, so the probe sees the start.
Clock::time_point startJob(ViewsTesting::WindowHarness& harness, QueueJob job) {
  harness.model->setQueue({std::move(job)});
  harness.model->setQueueEnabled(true);
  Clock::time_point launched;
  QTimer::singleShot(0, harness.model.get(), [&] {
    launched = Clock::now();
    harness.runner->runNextQueuedJob();
  });
  runUntil(
      *harness.model, [&] { return launched != Clock::time_point{}; }, 5000);
  return launched;
}

// A history of `count` entries like a crew's: two destinations, the whole configuration.
std::string longHistory(int count) {
  std::vector<Quillmere::HistoryEntry> entries;
  entries.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    char id[40];
    std::snprintf(id, sizeof id, "%08X-1111-4222-8333-%012X", i, i * 7);
    Quillmere::HistoryEntry e;
    e.id = id;
    e.date = StorrowCore::dateFromSecondsSince2001(700000000.0 + i * 3600.0);
    e.source = "/media/crew/EOS_DIGITAL_" + std::to_string(i % 40);
    e.targets = {"/mnt/RAID-A/Projects/Feature", "/mnt/Shuttle-B/Projects/Feature"};
    e.status = "已完成";
    e.detail = "412 个文件副本已拷贝，0 个已复核跳过。请核对拷贝范围和报告，再推出存储卡。";
    e.count = 412;
    e.bytes = 123456789012;
    e.reportPath = "/home/crew/.local/share/Pellamore/Reports/" + e.id + "/report.json";
    e.namespace_ = "2024.05.01/Feature/A机/卡" + std::to_string(i % 99);
    StorrowCore::CopyConfiguration c;
    c.source = e.source;
    c.destinations.assign(e.targets.begin(), e.targets.end());
    c.relativeFolder = e.namespace_;
    c.verify = StorrowCore::VerificationMode::sha256;
    c.filenameTemplate = "{original}";
    c.templateValues = std::map<std::string, std::string>{{"camera", "A"}, {"card", "01"}, {"project", "Feature"}};
    e.configuration = c;
    e.sourceVolumeUUID = "3A5F-1B2C";
    entries.push_back(std::move(e));
  }
  return Quillmere::historyToJson(entries).dump();
}

int copyWhileTyping(double gib) {
  ViewsTesting::WindowHarness harness;
  const auto card = harness.base.temp / "CARD", disk = harness.base.temp / "DISK";
  const int files = std::max(1, static_cast<int>(gib * 4));
  for (int i = 0; i < files; ++i)
    writeFilled(card / "DCIM" / ("CLIP" + std::to_string(i) + ".MP4"), std::uint64_t{256} << 20, char('a' + i));
  std::filesystem::create_directories(disk);
  if (!harness.load() || !QTest::qWaitForWindowExposed(harness.window)) return 1;
  harness.window->requestActivate();
  QQuickItem* field = ViewsTesting::byName(harness.window, "projectField");
  if (!field) return 1;
  field->forceActiveFocus();

  PauseProbe probe;
  probe.start();
  auto launched = startJob(harness, jobOf(card, disk));
  int keys = 0;
  QTimer typing;
  typing.setInterval(100);
  QObject::connect(&typing, &QTimer::timeout, [&] {
    QTest::keyClick(harness.window, static_cast<Qt::Key>(Qt::Key_A + keys % 26));
    ++keys;
  });
  typing.start();
  if (!runUntil(
          *harness.model, [&] { return !harness.model->busy(); }, 3'600'000))
    return 1;
  typing.stop();
  auto ended = Clock::now();
  runFor(1000);
  probe.stop();
  const auto& job = harness.model->queue().front();
  std::printf("copy of %d x 256 MiB (%.1f s, %s) while typing %d keys: longest pause %.1f ms (%zu pauses > 20 ms)\n",
              files, millis(ended - launched) / 1000,
              job.status == QueueJob::Status::completed ? "completed" : "FAILED", keys,
              probe.longest(launched, ended + std::chrono::seconds(1)), probe.count());
  return job.status == QueueJob::Status::completed ? 0 : 1;
}

int longHistoryJob(int entries) {
  auto history = longHistory(entries);
  std::printf("history.json: %d entries, %.1f MB\n", entries, static_cast<double>(history.size()) / 1e6);
  // The clock starts once the file is written, as a program's start finds it.
  Clock::time_point writing, begun;
  ViewsTesting::WindowHarness harness([&](const std::filesystem::path& state) {
    writing = Clock::now();
    TestSupport::writeFile(state / "history.json", history);
    begun = Clock::now();
  });
  const auto modelMade = Clock::now();
  if (!harness.load() || !QTest::qWaitForWindowExposed(harness.window) ||
      !BenchSupport::nextFrame(harness.window, 10000))
    return 1;
  std::printf(
      "first frame: %.0f ms after the model was created (the model itself: %.0f ms; the file was written "
      "in %.0f ms before)\n",
      millis(Clock::now() - begun), millis(modelMade - begun), millis(begun - writing));
  // Whatever start-up left to the event loop is done before the job; a long history is read
  // beside the window and arrives after the first frame.
  PauseProbe arrival;
  arrival.start();
  const auto shownFrom = Clock::now();
  if (!runUntil(
          *harness.model, [&] { return harness.model->history().size() == static_cast<std::size_t>(entries); }, 60000))
    return 1;
  const auto shown = Clock::now();
  runFor(1000);
  arrival.stop();
  std::printf(
      "history shown: %.0f ms after the model was created; longest pause from the first frame to 1 s after "
      "it was shown: %.1f ms\n",
      millis(shown - begun), arrival.longest(shownFrom, shown + std::chrono::seconds(1)));

  const auto card = harness.base.temp / "CARD", disk = harness.base.temp / "DISK";
  writeFilled(card / "DCIM/IMG_0001.JPG", 1 << 20, 'x');
  std::filesystem::create_directories(disk);
  PauseProbe probe;
  probe.start();
  runFor(200);
  auto launched = startJob(harness, jobOf(card, disk));
  Clock::time_point ended;
  auto connection = QObject::connect(harness.model.get(), &Quillmere::StorrowModel::busyChanged, [&] {
    if (!harness.model->busy()) ended = Clock::now();
  });
  if (!runUntil(
          *harness.model, [&] { return !harness.model->busy(); }, 600'000))
    return 1;
  QObject::disconnect(connection);
  runFor(2000);
  probe.stop();
  const auto& job = harness.model->queue().front();
  std::printf("job start: longest pause %.1f ms; job end: %.1f ms; start to end + 2 s: %.1f ms (%s)\n",
              probe.longest(launched, launched), probe.longest(ended, ended + std::chrono::seconds(2)),
              probe.longest(launched, ended + std::chrono::seconds(2)),
              job.status == QueueJob::Status::completed ? "completed" : "FAILED");
  return job.status == QueueJob::Status::completed ? 0 : 1;
}

// Scene 3: the probe's pauses at a job's start and end over the long history, without a window.
int longHistoryJobWithoutWindow(const std::string& history) {
  ModelTesting::ModelHarness base;
  TestSupport::writeFile(base.state() / "history.json", history);
  auto model = base.make();
  Quillmere::JobRunner runner(*model, Quillmere::defaultRunnerServices(*model));
  runFor(500);
  const auto card = base.temp / "CARD", disk = base.temp / "DISK";
  writeFilled(card / "DCIM/IMG_0001.JPG", 1 << 20, 'x');
  std::filesystem::create_directories(disk);
  PauseProbe probe;
  probe.start();
  runFor(200);
  model->setQueue({jobOf(card, disk)});
  model->setQueueEnabled(true);
  Clock::time_point launched, ended;
  QTimer::singleShot(0, model.get(), [&] {
    launched = Clock::now();
    runner.runNextQueuedJob();
  });
  auto connection = QObject::connect(model.get(), &Quillmere::StorrowModel::busyChanged, [&] {
    if (!model->busy()) ended = Clock::now();
  });
  if (!runUntil(
          *model, [&] { return launched != Clock::time_point{} && !model->busy(); }, 600'000))
    return 1;
  QObject::disconnect(connection);
  runFor(2000);
  probe.stop();
  bool completed = model->queue().front().status == QueueJob::Status::completed;
  std::printf("without a window: job start: longest pause %.1f ms; job end: %.1f ms (%s)\n",
              probe.longest(launched, launched), probe.longest(ended, ended + std::chrono::seconds(2)),
              completed ? "completed" : "FAILED");
  return completed ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QQuickStyle::setStyle(QStringLiteral("Fusion"));
  QApplication application(argc, argv);
  const double gib = argc > 1 ? std::atof(argv[1]) : 3.0;
  const int entries = argc > 2 ? std::max(1, std::atoi(argv[2])) : 50'000;
  int failed = 0;
  if (gib > 0) failed |= copyWhileTyping(gib);
  failed |= longHistoryJob(entries);
  failed |= longHistoryJobWithoutWindow(longHistory(entries));
  return failed;
}
