// The rule behind saving a preset under a typed name, shared by the preset operations and the
// workflow page's save button: the name is stored without white space and line breaks at either
// end (the ideographic space U+3000 counts as white space), a name with nothing left is refused,
// and saving under a name already in the list updates that preset in place. Pure; any thread.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Model/SavedSettings.h"
#include "Model/WorkflowPreset.h"

namespace Quillmere {

// The name a preset is stored under; none when only white space and line breaks were typed.
std::optional<std::string> storedPresetName(std::string_view typed);

enum class PresetSave { refused, updated, appended };

// Saves `settings` under the typed name: refused for a blank name (the list is unchanged);
// the first preset of exactly the stored name gets the settings and keeps its id, name and
// place; otherwise a new preset with newIdentifier() is appended. Names are compared exactly,
// so names differing in letter case are two presets.
PresetSave storePreset(std::vector<WorkflowPreset>& presets, std::string_view typedName, const SavedSettings& settings,
                       const std::function<std::string()>& newIdentifier);

}  // namespace Quillmere
