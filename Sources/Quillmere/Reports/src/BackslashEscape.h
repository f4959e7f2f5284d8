// The backslash escaping that keeps a value on one line of a text report: "\" doubled, line
// feed and carriage return written as \n and \r, and a double quote as \" where the format
// quotes its values. Pure; any thread.
#pragma once

#include <string>
#include <string_view>

namespace Quillmere {

enum class DoubleQuotes { kept, escaped };

std::string backslashEscaped(std::string_view text, DoubleQuotes quotes);

}  // namespace Quillmere
