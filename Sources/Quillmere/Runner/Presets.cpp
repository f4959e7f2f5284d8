// Named copies of the job settings.
#include "Model/Identifiers.h"
#include "Model/StorrowModel.h"
#include "Runner/JobRunner.h"
#include "Runner/PresetNaming.h"
#include "Runner/RunnerTexts.h"

namespace Quillmere {

void JobRunner::savePreset(const QString& name) {
  auto presets = model_.presets();
  if (storePreset(presets, name.toStdString(), model_.settings(), newIdentifier) == PresetSave::refused) {
    model_.setMessage(QString::fromUtf8(RunnerTexts::presetNameMissing));
    return;
  }
  model_.setPresets(std::move(presets));
  model_.savePresets();
}

void JobRunner::loadPreset(const QString& id) {
  auto wanted = id.toStdString();
  for (const auto& preset : model_.presets()) {
    if (preset.id != wanted) continue;
    auto settings = preset.settings;
    // setSettings stores the value, clears the resume folder and writes "settings.json"; it
    // refuses a destination that is not an absolute path with its message, which stays.
    if (!model_.setSettings(std::move(settings))) return;
    model_.setResumeFolder({});
    model_.scan();
    return;
  }
}

void JobRunner::deletePreset(const QString& id) {
  auto wanted = id.toStdString();
  auto presets = model_.presets();
  std::erase_if(presets, [&](const WorkflowPreset& p) { return p.id == wanted; });
  model_.setPresets(std::move(presets));
  model_.savePresets();
}

}  // namespace Quillmere
