// The scan filter travels inside every stored configuration and is decoded on its own as
// well: refusals are JsonDecodeError only, an accepted filter round-trips unchanged, and
// applying it to files never fails.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "StorrowCore/CopyJson.h"

using namespace StorrowCore;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ScanOptions decoded;
  try {
    decoded = scanOptionsFromJson(json::parse(text));
  } catch (const JsonDecodeError&) {
    return 0;
  }

  const std::string encoded = toJson(decoded).dump();
  ScanOptions again;
  try {
    again = scanOptionsFromJson(json::parse(encoded));
  } catch (const JsonDecodeError& error) {
    fuzz::require(false, "encoded scan options decode", error.what());
  }
  fuzz::require(again == decoded, "decode(encode(o)) == o", encoded);
  fuzz::require(toJson(again).dump() == encoded, "encoding is stable", encoded);

  // The filter must cope with whatever it was given (empty or odd extensions, bounds at the
  // ends of the date range), and a filter that is not active lets every file through.
  const Date modified = decoded.modifiedAfter.value_or(Date{});
  for (MediaCategory category : allMediaCategories) {
    for (const char* name : {"/Volumes/CARD/DCIM/A001.MP4", "/Volumes/CARD/noextension", "/Volumes/CARD/.hidden",
                             "/Volumes/CARD/trailing.", "/Volumes/CARD/A. MP4 "}) {
      const bool included = decoded.includes(name, category, modified);
      fuzz::require(decoded.isActive() || included, "an inactive filter includes every file", encoded);
    }
  }
  return 0;
}
