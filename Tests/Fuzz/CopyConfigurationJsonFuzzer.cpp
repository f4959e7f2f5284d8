// Hostile "queue.json"/"history.json" content reaches the configuration decoder: it must
// refuse with JsonDecodeError and nothing else, and whatever it accepts must survive its own
// encoder unchanged (the job runner stores and reloads configurations many times).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "JsonRoundTrip.h"
#include "StorrowCore/CopyJson.h"

using namespace StorrowCore;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::checkJsonRoundTrip(
      std::string_view(reinterpret_cast<const char*>(data), size),
      [](const Json& value) { return copyConfigurationFromJson(value); },
      [](const CopyConfiguration& configuration) { return toJson(configuration); });
  return 0;
}
