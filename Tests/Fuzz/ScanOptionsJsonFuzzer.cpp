// The scan filter travels inside every stored configuration and is decoded on its own as
// well: refusals are JsonDecodeError only, an accepted filter round-trips unchanged, and
// applying it to files never fails.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "JsonRoundTrip.h"
#include "StorrowCore/CopyJson.h"

using namespace StorrowCore;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto options = fuzz::checkJsonRoundTrip(
      text, [](const Json& value) { return scanOptionsFromJson(value); },
      [](const ScanOptions& decoded) { return toJson(decoded); });
  if (!options) return 0;

  // The filter must cope with whatever it was given (empty or odd extensions, bounds at the
  // ends of the date range), and a filter that is not active lets every file through.
  const Date modified = options->modifiedAfter.value_or(Date{});
  for (MediaCategory category : allMediaCategories) {
    for (const char* name : {"/Volumes/CARD/DCIM/A001.MP4", "/Volumes/CARD/noextension", "/Volumes/CARD/.hidden",
                             "/Volumes/CARD/trailing.", "/Volumes/CARD/A. MP4 "}) {
      const bool included = options->includes(name, category, modified);
      fuzz::require(options->isActive() || included, "an inactive filter includes every file", text);
    }
  }
  return 0;
}
