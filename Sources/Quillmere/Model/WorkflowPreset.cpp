/*
 * Converts presets to and from JSON, one object each inside an array; the list functions delegate
 * to the single-preset ones, so one malformed preset makes the whole list fail to load.
 */
#include "Model/WorkflowPreset.h"

namespace Quillmere {

using StorrowCore::Json;
namespace json = StorrowCore::json;

Json toJson(const WorkflowPreset& preset) {
  return Json{{"id", preset.id}, {"name", preset.name}, {"settings", toJson(preset.settings)}};
}

WorkflowPreset workflowPresetFromJson(const Json& value) {
  json::requireObject(value, "WorkflowPreset");
  // Braced initialisation evaluates left to right, so a missing id is reported before a missing
  // name or settings.
  return WorkflowPreset{json::requireString(value, "id"), json::requireString(value, "name"),
                        savedSettingsFromJson(json::require(value, "settings"))};
}

Json presetsToJson(const std::vector<WorkflowPreset>& presets) {
  Json out = Json::array();
  for (const auto& preset : presets) out.push_back(toJson(preset));
  return out;
}

std::vector<WorkflowPreset> presetsFromJson(const Json& value) {
  if (!value.is_array()) throw StorrowCore::JsonDecodeError("expected an array: presets");
  std::vector<WorkflowPreset> out;
  out.reserve(value.size());
  for (const auto& item : value) out.push_back(workflowPresetFromJson(item));
  return out;
}

}  // namespace Quillmere
