// Hostile "queue.json"/"history.json" content reaches the configuration decoder: it must
// refuse with JsonDecodeError and nothing else, and whatever it accepts must survive its own
// encoder unchanged (the job runner stores and reloads configurations many times).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "StorrowCore/CopyJson.h"

using namespace StorrowCore;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CopyConfiguration decoded;
  try {
    decoded = copyConfigurationFromJson(json::parse(text));
  } catch (const JsonDecodeError&) {
    return 0;
  }

  const std::string encoded = toJson(decoded).dump();
  CopyConfiguration again;
  try {
    again = copyConfigurationFromJson(json::parse(encoded));
  } catch (const JsonDecodeError& error) {
    fuzz::require(false, "an encoded configuration decodes", error.what());
  }
  fuzz::require(again == decoded, "decode(encode(c)) == c", encoded);
  fuzz::require(toJson(again).dump() == encoded, "encoding is stable", encoded);
  return 0;
}
