// A model over real files in a temporary state folder, with the real engine and fakes only at
// the platform seams; and a way to let its background work finish and deliver its results.
#pragma once

#include <QCoreApplication>

#include <memory>
#include <optional>

#include "Model/DefaultEngineCalls.h"
#include "Model/StorrowModel.h"
#include "ModelFakes.h"
#include "StorrowCore/JsonCoding.h"
#include "TempDir.h"

namespace ModelTesting {

struct ModelHarness {
  TestSupport::TempDir temp;
  std::shared_ptr<FakeVolumeService> volumes = std::make_shared<FakeVolumeService>();
  std::shared_ptr<FakeFilePanels> panels = std::make_shared<FakeFilePanels>();
  std::shared_ptr<FakeUserDefaults> defaults = std::make_shared<FakeUserDefaults>();
  std::shared_ptr<FakeSoundPlayer> sounds = std::make_shared<FakeSoundPlayer>();
  std::shared_ptr<FakeMediaProbe> media = std::make_shared<FakeMediaProbe>();
  Quillmere::EngineCalls engine = Quillmere::defaultEngineCalls();

  std::filesystem::path state() const { return temp / "state"; }

  Quillmere::ModelServices services() const {
    Quillmere::ModelServices s;
    s.volumes = volumes;
    s.panels = panels;
    s.defaults = defaults;
    s.sounds = sounds;
    s.media = media;
    s.engine = engine;
    auto fallback = temp / "data" / "Pellamore";
    s.defaultStateDirectory = [fallback] { return std::optional<std::filesystem::path>(fallback); };
    return s;
  }

  std::unique_ptr<Quillmere::StorrowModel> make(bool watchVolumes = false) {
    return std::make_unique<Quillmere::StorrowModel>(services(), state(), watchVolumes);
  }
};

// Lets every background task of the model finish and delivers what they posted back, until
// nothing is left (a finished scan starts recognition, which posts once more); the state files
// are written then.
inline void drain(Quillmere::StorrowModel& model) {
  for (int round = 0; round < 5; ++round) {
    model.threadPool().waitForDone();
    model.cardCheckPool().waitForDone();
    QCoreApplication::sendPostedEvents();
  }
  model.waitForStateFiles();
}

// A state file as JSON.
inline StorrowCore::Json readJson(const std::filesystem::path& path) {
  return StorrowCore::json::parse(TestSupport::readFile(path));
}

}  // namespace ModelTesting
