// Device recognition after a scan: it starts only after a successful scan, sees every file of
// the source, feeds the "device" folder value, and a superseded one never publishes.
#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "ModelHarness.h"
#include "QuillmereDevices/DeviceDetector.h"
#include "StorrowCore/StorrowError.h"

using namespace Quillmere;
using ModelTesting::ModelHarness;
using TestSupport::writeFile;

namespace {

// Records every recognition the model asks for; can hold them until released.
struct DetectProbe {
  // Guards calls and released, which the recognition and the test's thread both touch. Tests read
  // calls without it only after drain, when no recognition is running.
  std::mutex mutex;
  std::condition_variable changed;
  // Set before the model is made; from then on it is only read.
  bool hold = false;
  bool released = false;
  struct Call {
    std::filesystem::path source;
    std::vector<std::string> paths;
    // Whether a stop had been requested by the time the call got past the hold.
    bool stoppedWhenReleased = false;
  };
  std::vector<Call> calls;

  // Wraps the detectDevices already in the engine, so a recorded call still gives the real result.
  // The lambda keeps a pointer to this probe, which must therefore outlive every recognition; the
  // tests declare it before the model, so it is destroyed after it.
  void install(EngineCalls& engine) {
    auto real = engine.detectDevices;
    engine.detectDevices = [this, real](const std::filesystem::path& source, const std::vector<std::string>& paths,
                                        std::stop_token stop) {
      std::size_t index;
      {
        std::unique_lock lock(mutex);
        // An index, not a reference: the wait below gives up the mutex, and another call may then
        // push to the vector and move its elements.
        index = calls.size();
        calls.push_back(Call{source, paths});
        changed.notify_all();
        // Passes at once unless hold is set. While it waits the mutex is free, so count and
        // release can run.
        changed.wait(lock, [&] { return !hold || released; });
        // Read after the wait, so a stop requested while the call was held is seen.
        calls[index].stoppedWhenReleased = stop.stop_requested();
      }
      // Runs outside the locked block, so a long recognition does not block count or release.
      return real(source, paths, stop);
    };
  }
  std::size_t count() {
    std::lock_guard lock(mutex);
    return calls.size();
  }
  // released stays true, so recognitions that start later are not held either.
  void release() {
    std::lock_guard lock(mutex);
    released = true;
    changed.notify_all();
  }
};

// Delivers the model's posted results until `probe` has seen `count` recognitions start
// (the recognition runs after the scan's result was published on this thread).
void deliverUntilRecognitionStarts(DetectProbe& probe, std::size_t count) {
  // Bounded, so a recognition that never starts fails the test instead of hanging it: 100000
  // rounds of at least 200 microseconds are 20 seconds or more. Posted events must be delivered
  // here because the scan's result arrives through them and only then does the recognition begin.
  for (int i = 0; i < 100000 && probe.count() < count; ++i) {
    QCoreApplication::sendPostedEvents();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  ASSERT_GE(probe.count(), count);
}

TEST(Recognition, FollowsASuccessfulScanAndSeesEveryFileOfTheSource) {
  ModelHarness h;
  DetectProbe probe;
  probe.install(h.engine);
  writeFile(h.temp / "card" / "DCIM" / "100GOPRO" / "GOPR0001.JPG", "j");
  writeFile(h.temp / "card" / "DCIM" / "100GOPRO" / "GOPR0001.THM", "t");
  writeFile(h.temp / "card" / "notes.txt", "n");
  auto model = h.make();
  // Makes the shown rows differ from the full scan, so the test can tell which of the two the
  // recognition receives.
  model->setSetting("mediaOnly", true);
  model->setSetting("directoryTemplate", QStringLiteral("{device}/{source}"));
  QSignalSpy recognitionSpy(model.get(), &StorrowModel::deviceRecognitionsChanged);
  model->addSource(h.temp / "card");
  // The source is already marked as being recognized when addSource returns, before any scan
  // result has been delivered.
  EXPECT_EQ(model->recognizingSource().toStdString(), (h.temp / "card").string());
  ModelTesting::drain(*model);

  ASSERT_EQ(probe.calls.size(), 1u);
  // Paths are relative to the source, and the vector comparison fixes their order too.
  std::vector<std::string> all{"DCIM/100GOPRO/GOPR0001.JPG", "DCIM/100GOPRO/GOPR0001.THM", "notes.txt"};
  EXPECT_EQ(probe.calls[0].source, h.temp / "card");
  EXPECT_EQ(probe.calls[0].paths, all);  // the unfiltered scan, not the media-only rows
  EXPECT_LT(model->files().size(), all.size());

  auto expected = DeviceDetector::classify(all, {});
  // Without a recognized device the comparisons below would prove little.
  ASSERT_FALSE(expected.devices.empty());
  ASSERT_EQ(model->deviceRecognitions().count((h.temp / "card").string()), 1u);
  EXPECT_EQ(model->deviceRecognitions().at((h.temp / "card").string()), expected);
  EXPECT_TRUE(model->recognizingSource().isEmpty());
  // The spy is read before the rescan, so it counts the first source's result alone.
  EXPECT_EQ(recognitionSpy.count(), 1);
  // Follows the template "{device}/{source}": the cleaned device folder name, then the source
  // folder's name.
  EXPECT_EQ(model->jobNamespace().toStdString(),
            StorrowModel::cleanName(QString::fromStdString(expected.folderDevice())).toStdString() + "/card");
  auto shown = model->deviceRecognitionsVariant()[QString::fromStdString((h.temp / "card").string())].toMap();
  EXPECT_EQ(shown["title"].toString().toStdString(), expected.title());

  model->scan();  // a rescan forgets the old result until the new one arrives
  EXPECT_EQ(model->deviceRecognitions().count((h.temp / "card").string()), 0u);
  ModelTesting::drain(*model);
  EXPECT_EQ(model->deviceRecognitions().count((h.temp / "card").string()), 1u);
}

TEST(Recognition, DoesNotStartAfterAFailedScan) {
  ModelHarness h;
  DetectProbe probe;
  probe.install(h.engine);
  // Replaces the scan with one that throws. The folder itself is created below, so the failure
  // comes from here and not from a missing source.
  h.engine.scan = [](const std::filesystem::path& path, bool, const std::optional<StorrowCore::ScanOptions>&,
                     StorrowCore::CopyControl&) -> StorrowCore::ScanResult {
    throw StorrowCore::StorrowError::io(path.string() + "：Input/output error");
  };
  std::filesystem::create_directories(h.temp / "card");
  auto model = h.make();
  model->addSource(h.temp / "card");
  ModelTesting::drain(*model);
  EXPECT_EQ(probe.count(), 0u);
  EXPECT_TRUE(model->recognizingSource().isEmpty());
  EXPECT_EQ(model->message().toStdString(), "扫描失败：" + (h.temp / "card").string() + "：Input/output error");
}

TEST(Recognition, ASupersededRecognitionIsStoppedAndDropped) {
  ModelHarness h;
  DetectProbe probe;
  probe.hold = true;
  probe.install(h.engine);
  writeFile(h.temp / "A" / "DCIM" / "100GOPRO" / "GOPR0001.JPG", "j");
  writeFile(h.temp / "B" / "DJI_0001.JPG", "j");
  auto model = h.make();
  model->addSource(h.temp / "A");
  // A must be inside its recognition, held by the probe, before B is added; otherwise there would
  // be nothing under way to supersede.
  deliverUntilRecognitionStarts(probe, 1);
  model->addSource(h.temp / "B");
  // Releasing only after B was added lets A's call notice the stop. A still runs on to the real
  // detector, yet its result must not be published.
  probe.release();
  ModelTesting::drain(*model);

  ASSERT_EQ(probe.calls.size(), 2u);
  EXPECT_TRUE(probe.calls[0].stoppedWhenReleased);
  EXPECT_FALSE(probe.calls[1].stoppedWhenReleased);
  EXPECT_EQ(model->deviceRecognitions().count((h.temp / "A").string()), 0u);
  EXPECT_EQ(model->deviceRecognitions().count((h.temp / "B").string()), 1u);
  EXPECT_TRUE(model->recognizingSource().isEmpty());
}

}  // namespace
