// The property every stored record's reader must keep under hostile input: it refuses only
// with JsonDecodeError, and a value it accepts is written by its encoder in a form that reads
// back as the same value and is written again byte for byte the same (state files are read
// and rewritten on every start). Single-threaded, like each fuzz process.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "StorrowCore/JsonCoding.h"

namespace fuzz {

// The decoded value when `text` decodes, after checking its round trip; nothing otherwise.
template <typename Decode, typename Encode>
auto checkJsonRoundTrip(std::string_view text, Decode decode, Encode encode)
    -> std::optional<decltype(decode(StorrowCore::Json()))> {
  using Value = decltype(decode(StorrowCore::Json()));
  std::optional<Value> decoded;
  try {
    decoded = decode(StorrowCore::json::parse(text));
  } catch (const StorrowCore::JsonDecodeError&) {
    return std::nullopt;
  }

  std::string encoded;
  try {
    encoded = StorrowCore::Json(encode(*decoded)).dump();
  } catch (const StorrowCore::Json::exception& error) {
    require(false, "a decoded value can be written", error.what());
  }
  std::optional<Value> again;
  try {
    again = decode(StorrowCore::json::parse(encoded));
  } catch (const StorrowCore::JsonDecodeError& error) {
    require(false, "a written value reads back", error.what());
  }
  require(*again == *decoded, "decode(encode(value)) == value", encoded);
  require(StorrowCore::Json(encode(*again)).dump() == encoded, "writing is stable", encoded);
  return decoded;
}

}  // namespace fuzz
