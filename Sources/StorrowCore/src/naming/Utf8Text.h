// Well-formed UTF-8 and a printable stand-in for file names that are not: Linux allows any
// bytes in a name, but JSON, reports and messages must only ever see UTF-8. Pure; any thread.
#pragma once

#include <string>
#include <string_view>

namespace StorrowCore::engine {

// False for stray continuation bytes, truncated or overlong sequences, surrogates and
// values above U+10FFFF.
bool isValidUtf8(std::string_view bytes);
// Each ill-formed piece (a maximal subpart, as the Unicode standard recommends) replaced by
// U+FFFD; well-formed text comes back unchanged.
std::string replacingInvalidUtf8(std::string_view bytes);

}  // namespace StorrowCore::engine
