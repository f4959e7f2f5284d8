// A named saved copy of the job settings ("presets.json"). All three keys are required; the
// settings inside are read by the same tolerant reader as "settings.json".
// Plain value; any thread.
#pragma once

#include <string>
#include <vector>

#include "Model/SavedSettings.h"
#include "StorrowCore/JsonCoding.h"

namespace Quillmere {

struct WorkflowPreset {
  std::string id;
  std::string name;
  SavedSettings settings;

  friend bool operator==(const WorkflowPreset&, const WorkflowPreset&) = default;
};

StorrowCore::Json toJson(const WorkflowPreset& preset);
// Throws StorrowCore::JsonDecodeError.
WorkflowPreset workflowPresetFromJson(const StorrowCore::Json& value);

StorrowCore::Json presetsToJson(const std::vector<WorkflowPreset>& presets);
// Throws StorrowCore::JsonDecodeError.
std::vector<WorkflowPreset> presetsFromJson(const StorrowCore::Json& value);

}  // namespace Quillmere
