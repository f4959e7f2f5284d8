#include "BackslashEscape.h"

namespace Quillmere {

std::string backslashEscaped(std::string_view text, DoubleQuotes quotes) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\\')
      out += "\\\\";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else if (c == '"' && quotes == DoubleQuotes::escaped)
      out += "\\\"";
    else
      out += c;
  }
  return out;
}

}  // namespace Quillmere
