// "settings.json" is read at every start and written straight back: the tolerant reader must
// refuse with JsonDecodeError only, and what it accepts must come back unchanged from the file
// it writes (the old one-level folder template included, migrated once).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "JsonRoundTrip.h"
#include "Model/SavedSettings.h"

using namespace Quillmere;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::checkJsonRoundTrip(
      std::string_view(reinterpret_cast<const char*>(data), size),
      [](const StorrowCore::Json& value) { return savedSettingsFromJson(value); },
      [](const SavedSettings& settings) { return toJson(settings); });
  return 0;
}
