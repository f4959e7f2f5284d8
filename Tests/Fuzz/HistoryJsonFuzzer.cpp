// "history.json" holds every past job with its configuration; one bad entry must fail the
// file with JsonDecodeError only, and an accepted history must survive its own save unchanged.
// The start-up's reader of the file's bytes (entry by entry, a configuration decoded once per
// distinct text) must give what the whole document's reader gives, or fail where it fails.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "JsonRoundTrip.h"
#include "Model/HistoryEntry.h"

using namespace Quillmere;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto whole = fuzz::checkJsonRoundTrip(
      text, [](const StorrowCore::Json& value) { return historyFromJson(value); },
      [](const std::vector<HistoryEntry>& entries) { return historyToJson(entries); });
  std::optional<std::vector<HistoryEntry>> byEntries;
  try {
    byEntries = historyFromText(text);
  } catch (const StorrowCore::JsonDecodeError&) {
  }
  fuzz::require(byEntries.has_value() == whole.has_value(), "the bytes' reader fails where the document's does");
  if (whole && byEntries) fuzz::require(*whole == *byEntries, "the bytes' reader reads the same entries");
  return 0;
}
