// A device title as the recognition spells it: the brand's title, the separator, the model.
#pragma once

#include <string>
#include <string_view>

#include "QuillmereDevices/DeviceTexts.h"

namespace DeviceFixtures {

inline std::string withModel(std::string_view brandTitle, std::string_view model) {
  return std::string(brandTitle).append(Quillmere::DeviceTexts::modelSeparator).append(model);
}

}  // namespace DeviceFixtures
