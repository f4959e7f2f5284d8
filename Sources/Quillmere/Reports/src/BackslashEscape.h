// The backslash escaping that keeps a value on one line of a text report: "\" doubled, line
// feed and carriage return written as \n and \r, a double quote as \" where the format quotes
// its values, and, where the text is shown to a person, every layout control (LayoutControls.h)
// as \u and four upper-case hexadecimal digits (\u2028, \u202E). Pure; any thread.
#pragma once

#include <string>
#include <string_view>

namespace Quillmere {

enum class DoubleQuotes { kept, escaped };
// `kept` only for text read back by a tool that knows no \u form (the checksum manifest's
// file names: the GNU tools would refuse the line).
enum class LayoutControls { kept, escaped };

std::string backslashEscaped(std::string_view text, DoubleQuotes quotes,
                             LayoutControls controls = LayoutControls::escaped);

}  // namespace Quillmere
