// Unicode case mapping of UTF-8 texts with the root locale, so that a name maps the same way
// whatever language the user runs in. Bytes that are not UTF-8 map to U+FFFD. Pure; any thread.
#pragma once

#include <string>
#include <string_view>

namespace StorrowCore::engine {

bool isAscii(std::string_view text);
// Full Unicode lower case ("ÄRGER" -> "ärger").
std::string lowercased(std::string_view text);
// Full Unicode upper case ("straße" -> "STRASSE").
std::string uppercased(std::string_view text);

}  // namespace StorrowCore::engine
