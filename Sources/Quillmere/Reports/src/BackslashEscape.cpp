/*
 * Walks the text once and copies or replaces as it goes, so a backslash it writes is never escaped
 * a second time.
 */
#include "BackslashEscape.h"

#include "LayoutControls.h"

namespace Quillmere {

std::string backslashEscaped(std::string_view text, DoubleQuotes quotes, LayoutControls controls) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const char c = text[at];
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '"' && quotes == DoubleQuotes::escaped) {
      out += "\\\"";
    } else if (auto control = controls == LayoutControls::escaped ? layoutControlAt(text, at) : std::nullopt) {
      out += "\\u" + fourHexDigits(control->codePoint);
      at += control->length;
      continue;
    } else {
      out += c;
    }
    ++at;
  }
  return out;
}

}  // namespace Quillmere
