// Well-formed UTF-8, for libraries built on the engine that hand paths to formats stricter
// than a byte string (XML, the PDF's text layout). The engine's own check, shared.
// Pure functions; any thread.
#pragma once

#include <string>
#include <string_view>

namespace StorrowCore {

// False for stray continuation bytes, truncated or overlong sequences, surrogates and values
// above U+10FFFF.
bool isValidUtf8(std::string_view bytes);
// Each ill-formed piece replaced by U+FFFD; well-formed text comes back unchanged.
std::string replacingInvalidUtf8(std::string_view bytes);

}  // namespace StorrowCore
