// Strict JSON reading helpers shared by every decoder of the system's stored records.
// Rules: a required key that is missing or null, a value of the wrong JSON type (1.5 where an
// integer is expected, a string where a flag is expected) or an unknown enumeration text
// throws JsonDecodeError; an optional key that is missing or null reads as absent.
// Pure functions; any thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "StorrowCore/Date.h"

namespace StorrowCore {

using Json = nlohmann::json;
// A JSON object whose keys keep insertion order (for writers that mirror a field order).
using OrderedJson = nlohmann::ordered_json;

class JsonDecodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace json {

const Json& requireObject(const Json& value, const char* what);
// Presence: true when the key exists and is not null.
bool has(const Json& object, const char* key);
const Json& require(const Json& object, const char* key);

std::string asString(const Json& value, const char* key);
std::int64_t asInt64(const Json& value, const char* key);  // integers only, no fractions
bool asBool(const Json& value, const char* key);
double asDouble(const Json& value, const char* key);  // any JSON number
Date asDate(const Json& value, const char* key);      // seconds since 2001
std::filesystem::path asFileUrl(const Json& value, const char* key);
std::vector<std::string> asStringArray(const Json& value, const char* key);
std::map<std::string, std::string> asStringMap(const Json& value, const char* key);

std::string requireString(const Json& object, const char* key);
std::int64_t requireInt64(const Json& object, const char* key);
bool requireBool(const Json& object, const char* key);
Date requireDate(const Json& object, const char* key);
std::filesystem::path requireFileUrl(const Json& object, const char* key);

std::optional<std::string> optionalString(const Json& object, const char* key);
std::optional<std::int64_t> optionalInt64(const Json& object, const char* key);
std::optional<bool> optionalBool(const Json& object, const char* key);
std::optional<Date> optionalDate(const Json& object, const char* key);
std::optional<std::filesystem::path> optionalFileUrl(const Json& object, const char* key);

// Parses text; a syntax error becomes JsonDecodeError.
Json parse(std::string_view text);

// The texts of a JSON array's elements, each as it stands in `text` (with spaces around
// it), found without parsing them: strings are skipped by their quotes and escapes, and an
// element ends at the first ',' or ']' outside strings and brackets. Nothing when the text is
// not an array in that sense. The text is valid JSON exactly when every element parses on its
// own (an empty or broken element fails its parse), and then its parse is the array of
// theirs; a caller parses them one by one and falls back to parse() when one fails.
std::optional<std::vector<std::string_view>> arrayElementTexts(std::string_view text);
// The text of the value of `key` in the text of a JSON object that parse() accepted, without
// the spaces around it; nothing when the object has no such key, has it twice, or has a key
// written with escapes (which might spell `key` too).
std::optional<std::string_view> memberText(std::string_view objectText, std::string_view key);

}  // namespace json
}  // namespace StorrowCore
