// A real model over a temporary state folder with one selected source folder, whose engine
// scans are counted (each rescan of the model starts with one whole-source scan), and
// recorders for the job runner's operations the pages call.
#pragma once

#include <QCoreApplication>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "ModelHarness.h"
#include "Views/Pages/PageActions.h"

namespace PageTesting {

struct PageHarness {
  ModelTesting::ModelHarness h;
  std::shared_ptr<std::atomic<int>> scans = std::make_shared<std::atomic<int>>(0);
  std::unique_ptr<Quillmere::StorrowModel> model;
  // "name" or "name:argument" for every runner operation called, in order.
  std::vector<std::string> calls;

  PageHarness() {
    auto real = h.engine.scan;
    h.engine.scan = [real, scans = scans](const std::filesystem::path& source, bool mediaOnly,
                                          const std::optional<StorrowCore::ScanOptions>& options,
                                          StorrowCore::CopyControl& control) {
      if (!options) ++*scans;
      return real(source, mediaOnly, options, control);
    };
    model = h.make();
    TestSupport::writeFile(h.temp / "CARD" / "DCIM" / "IMG_0001.JPG", "jpeg");
    model->addSource(QString::fromStdString((h.temp / "CARD").string()));
    settle();
    *scans = 0;
  }

  // Delivers queued calls and lets every scan finish.
  void settle() {
    QCoreApplication::sendPostedEvents();
    ModelTesting::drain(*model);
  }

  int scanCount() {
    settle();
    return scans->load();
  }

  Quillmere::QueueActions queueActions() {
    auto record = [this](const std::string& name) { return [this, name] { calls.push_back(name); }; };
    auto recordID = [this](const std::string& name) {
      return [this, name](const QString& id) { calls.push_back(name + ":" + id.toStdString()); };
    };
    return {record("runNextQueuedJob"),  record("stopAll"),           record("togglePause"),
            recordID("resumeQueuedJob"), recordID("cancelQueuedJob"), recordID("deleteQueuedJob")};
  }

  Quillmere::PresetActions presetActions() {
    auto recordID = [this](const std::string& name) {
      return [this, name](const QString& id) { calls.push_back(name + ":" + id.toStdString()); };
    };
    return {recordID("savePreset"), recordID("loadPreset"), recordID("deletePreset")};
  }
};

}  // namespace PageTesting
