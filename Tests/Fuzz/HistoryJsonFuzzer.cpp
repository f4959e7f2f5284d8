// "history.json" holds every past job with its configuration; one bad entry must fail the
// file with JsonDecodeError only, and an accepted history must survive its own save unchanged.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "JsonRoundTrip.h"
#include "Model/HistoryEntry.h"

using namespace Quillmere;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::checkJsonRoundTrip(
      std::string_view(reinterpret_cast<const char*>(data), size),
      [](const StorrowCore::Json& value) { return historyFromJson(value); },
      [](const std::vector<HistoryEntry>& entries) { return historyToJson(entries); });
  return 0;
}
