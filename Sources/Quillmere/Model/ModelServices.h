// Everything the model reaches outside itself: the platform's services (each behind a small
// interface that tests replace), the engine calls and where the state folder lives by default.
// Handed to the model once at construction; the model keeps the pointers for its life.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "Model/DiskImageLister.h"
#include "Model/EngineCalls.h"
#include "Model/FilePanels.h"
#include "Model/MediaProbe.h"
#include "Model/SoundPlayer.h"
#include "Model/UserDefaults.h"
#include "Model/VolumeEjector.h"
#include "Model/VolumeNotifications.h"
#include "Model/VolumeService.h"
#include "StorrowCore/Date.h"

namespace Quillmere {

struct ModelServices {
  std::shared_ptr<VolumeService> volumes;
  std::shared_ptr<FilePanels> panels;
  std::shared_ptr<UserDefaults> defaults;
  std::shared_ptr<SoundPlayer> sounds;
  std::shared_ptr<MediaProbe> media;
  EngineCalls engine;
  // The state folder when none is given: "Pellamore" in the user's data folder; nothing when
  // the system reports no such folder.
  std::function<std::optional<std::filesystem::path>()> defaultStateDirectory;
  // Mount and unmount events, the eject and the disk-image listing; each may be absent, and
  // the model then goes without it (no events, every eject fails, no exclusions).
  std::shared_ptr<VolumeNotifications> volumeEvents;
  std::shared_ptr<VolumeEjector> ejector;
  std::shared_ptr<DiskImageLister> diskImages;
  // The present moment for the card check's look-back window; the system clock when absent.
  std::function<StorrowCore::Date()> now;
};

}  // namespace Quillmere
