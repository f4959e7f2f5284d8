/*
 * Holds the typed preset name, announces its changes and hands it to the save callback.
 */
#include "Views/Pages/WorkflowEditorState.h"

#include "Runner/PresetNaming.h"

namespace Quillmere {

WorkflowEditorState::WorkflowEditorState(SavePreset save, QObject* parent) : QObject(parent), save_(std::move(save)) {}

void WorkflowEditorState::setPresetName(const QString& value) {
  // Setting an equal text emits nothing, which keeps a two-way binding from looping.
  if (value == presetName_) return;
  presetName_ = value;
  emit presetNameChanged();
}

bool WorkflowEditorState::canSavePreset() const { return storedPresetName(presetName_.toStdString()).has_value(); }

void WorkflowEditorState::savePreset() {
  if (!canSavePreset()) return;
  if (save_) save_(presetName_);
  // Cleared after the callback, which receives this same string by reference.
  setPresetName({});
}

}  // namespace Quillmere
