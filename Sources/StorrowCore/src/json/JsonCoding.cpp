/*
 * Checked access to JSON values, with failures reported as JsonDecodeError. The as functions
 * convert a value and refuse a wrong type; the require functions first demand that the key is
 * there, and the optional ones return nullopt when it is not. In both, null counts as absent. The
 * key passed along serves the error text as well as the lookup.
 */
#include "StorrowCore/JsonCoding.h"

#include "StorrowCore/FileUrl.h"

namespace StorrowCore::json {
namespace {

[[noreturn]] void fail(const char* key, const char* problem) {
  throw JsonDecodeError(std::string(problem) + ": " + key);
}

}  // namespace

// Hands back the same reference so that calls can be chained; it is valid only as long as the
// caller's value.
const Json& requireObject(const Json& value, const char* what) {
  if (!value.is_object()) fail(what, "expected an object");
  return value;
}

// find on a value that is not an object reports nothing found, so this returns false there instead
// of throwing.
bool has(const Json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && !it->is_null();
}

// The result points into `object`, which must outlive it.
const Json& require(const Json& object, const char* key) {
  requireObject(object, key);
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) fail(key, "missing key");
  return *it;
}

std::string asString(const Json& value, const char* key) {
  if (!value.is_string()) fail(key, "expected a string");
  return value.get<std::string>();
}

std::int64_t asInt64(const Json& value, const char* key) {
  // True for signed and unsigned integers but not for floating-point numbers: 5 is accepted, 5.0
  // is refused.
  if (value.is_number_integer()) {
    // The parser stores non-negative integers as unsigned. Without this check 9223372036854775808,
    // one above INT64_MAX, would come out negative.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
      fail(key, "integer out of range");
    return value.get<std::int64_t>();
  }
  fail(key, "expected an integer");
}

bool asBool(const Json& value, const char* key) {
  if (!value.is_boolean()) fail(key, "expected a flag");
  return value.get<bool>();
}

// Integers are accepted too, so a date may be written as 5 or 5.0.
double asDouble(const Json& value, const char* key) {
  if (!value.is_number()) fail(key, "expected a number");
  return value.get<double>();
}

Date asDate(const Json& value, const char* key) { return dateFromSecondsSince2001(asDouble(value, key)); }

std::filesystem::path asFileUrl(const Json& value, const char* key) {
  auto path = pathFromFileUrl(asString(value, key));
  if (!path) fail(key, "expected a file URL");
  return *path;
}

std::vector<std::string> asStringArray(const Json& value, const char* key) {
  if (!value.is_array()) fail(key, "expected an array");
  std::vector<std::string> out;
  out.reserve(value.size());
  for (const auto& item : value) out.push_back(asString(item, key));
  return out;
}

std::map<std::string, std::string> asStringMap(const Json& value, const char* key) {
  if (!value.is_object()) fail(key, "expected an object of strings");
  std::map<std::string, std::string> out;
  // An entry that is not a string is reported under the key of the whole map, not its own.
  for (auto it = value.begin(); it != value.end(); ++it) out[it.key()] = asString(it.value(), key);
  return out;
}

std::string requireString(const Json& object, const char* key) { return asString(require(object, key), key); }
std::int64_t requireInt64(const Json& object, const char* key) { return asInt64(require(object, key), key); }
bool requireBool(const Json& object, const char* key) { return asBool(require(object, key), key); }
Date requireDate(const Json& object, const char* key) { return asDate(require(object, key), key); }
std::filesystem::path requireFileUrl(const Json& object, const char* key) {
  return asFileUrl(require(object, key), key);
}

// Here and in the optional readers below, only an absent or null key gives nullopt; a present
// value of the wrong type still throws.
std::optional<std::string> optionalString(const Json& object, const char* key) {
  if (!has(object, key)) return std::nullopt;
  return asString(object.at(key), key);
}
std::optional<std::int64_t> optionalInt64(const Json& object, const char* key) {
  if (!has(object, key)) return std::nullopt;
  return asInt64(object.at(key), key);
}
std::optional<bool> optionalBool(const Json& object, const char* key) {
  if (!has(object, key)) return std::nullopt;
  return asBool(object.at(key), key);
}
std::optional<Date> optionalDate(const Json& object, const char* key) {
  if (!has(object, key)) return std::nullopt;
  return asDate(object.at(key), key);
}
std::optional<std::filesystem::path> optionalFileUrl(const Json& object, const char* key) {
  if (!has(object, key)) return std::nullopt;
  return asFileUrl(object.at(key), key);
}

// Turns the library's exceptions into JsonDecodeError, so callers handle one error type for bad
// syntax and bad content.
Json parse(std::string_view text) {
  try {
    return Json::parse(text);
  } catch (const Json::exception& error) {
    throw JsonDecodeError(error.what());
  }
}

}  // namespace StorrowCore::json
