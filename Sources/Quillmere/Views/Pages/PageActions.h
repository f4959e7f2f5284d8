// The job runner's operations that the pages call: the queue control, pausing and the preset
// store. They are members of StorrowModel that the job runner defines; the program wires them
// here once, and the pages' tests record the calls. Main thread only.
#pragma once

#include <QString>

#include <functional>

namespace Quillmere {

struct QueueActions {
  std::function<void()> runNextQueuedJob;
  std::function<void()> stopAll;
  std::function<void()> togglePause;
  std::function<void(const QString& id)> resumeQueuedJob;
  std::function<void(const QString& id)> cancelQueuedJob;
  std::function<void(const QString& id)> deleteQueuedJob;
};

struct PresetActions {
  // Called with the name exactly as typed; the store trims it (storedPresetName).
  std::function<void(const QString& typedName)> savePreset;
  std::function<void(const QString& id)> loadPreset;
  std::function<void(const QString& id)> deletePreset;
};

}  // namespace Quillmere
