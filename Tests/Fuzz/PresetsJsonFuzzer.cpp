// "presets.json" holds named copies of the settings: the reader must refuse with
// JsonDecodeError only, and accepted presets must survive their own save unchanged.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "JsonRoundTrip.h"
#include "Model/WorkflowPreset.h"

using namespace Quillmere;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::checkJsonRoundTrip(
      std::string_view(reinterpret_cast<const char*>(data), size),
      [](const StorrowCore::Json& value) { return presetsFromJson(value); },
      [](const std::vector<WorkflowPreset>& presets) { return presetsToJson(presets); });
  return 0;
}
