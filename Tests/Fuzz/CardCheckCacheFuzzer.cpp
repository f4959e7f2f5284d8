// The card check's cache files live in the state folder and are read on every card check: the
// reader must refuse with JsonDecodeError only, an accepted record must be written back in a
// form that reads as the same record and is written again byte for byte the same, and no
// volume UUID may name a file outside the cache folder.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "Model/CardCheckCache.h"

using namespace Quillmere;

namespace {

void checkRecord(std::string_view text) {
  CardCheckCache decoded;
  try {
    decoded = decodeCardCheckCache(text);
  } catch (const StorrowCore::JsonDecodeError&) {
    return;
  }
  std::string encoded = encodeCardCheckCache(decoded);
  CardCheckCache again;
  try {
    again = decodeCardCheckCache(encoded);
  } catch (const StorrowCore::JsonDecodeError& error) {
    fuzz::require(false, "a written record reads back", error.what());
  }
  fuzz::require(again == decoded, "decode(encode(record)) == record", encoded);
  fuzz::require(encodeCardCheckCache(again) == encoded, "writing is stable", encoded);
}

void checkFileName(std::string_view uuid) {
  auto name = cardCheckCacheFileName(uuid);
  if (!name) return;
  fuzz::require(fuzz::isRelativePathInside(*name) && name->find('/') == std::string::npos,
                "a cache file name is one component inside the cache folder", *name);
  fuzz::require(*name == std::string(uuid) + ".json", "the name is the UUID and \".json\"", *name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  checkRecord(text);
  checkFileName(text);
  return 0;
}
