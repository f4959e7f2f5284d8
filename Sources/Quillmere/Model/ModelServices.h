// Everything the model reaches outside itself: the platform's services (each behind a small
// interface that tests replace), the engine calls and where the state folder lives by default.
// Handed to the model once at construction; the model keeps the pointers for its life.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "Model/EngineCalls.h"
#include "Model/FilePanels.h"
#include "Model/MediaInspector.h"
#include "Model/SoundPlayer.h"
#include "Model/UserDefaults.h"
#include "Model/VolumeService.h"

namespace Quillmere {

struct ModelServices {
  std::shared_ptr<VolumeService> volumes;
  std::shared_ptr<FilePanels> panels;
  std::shared_ptr<UserDefaults> defaults;
  std::shared_ptr<SoundPlayer> sounds;
  std::shared_ptr<MediaInspector> media;
  EngineCalls engine;
  // The state folder when none is given: "Pellamore" in the user's data folder; nothing when
  // the system reports no such folder.
  std::function<std::optional<std::filesystem::path>()> defaultStateDirectory;
};

}  // namespace Quillmere
