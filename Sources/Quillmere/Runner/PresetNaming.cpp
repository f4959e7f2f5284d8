#include "Runner/PresetNaming.h"

#include <QString>

namespace Quillmere {

std::optional<std::string> storedPresetName(std::string_view typed) {
  // QString::trimmed drops what QChar::isSpace names: tab to carriage return, U+0085, and every
  // Unicode separator (U+00A0, U+3000, the line and paragraph separators).
  QString trimmed = QString::fromUtf8(typed.data(), static_cast<qsizetype>(typed.size())).trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  return trimmed.toStdString();
}

PresetSave storePreset(std::vector<WorkflowPreset>& presets, std::string_view typedName, const SavedSettings& settings,
                       const std::function<std::string()>& newIdentifier) {
  auto name = storedPresetName(typedName);
  if (!name) return PresetSave::refused;
  for (auto& preset : presets) {
    if (preset.name == *name) {
      preset.settings = settings;
      return PresetSave::updated;
    }
  }
  presets.push_back(WorkflowPreset{newIdentifier(), *name, settings});
  return PresetSave::appended;
}

}  // namespace Quillmere
