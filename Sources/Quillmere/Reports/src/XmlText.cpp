#include "XmlText.h"

#include "LayoutControls.h"
#include "StorrowCore/Utf8Validation.h"

namespace Quillmere {

bool xmlCanCarry(std::string_view text) {
  if (!StorrowCore::isValidUtf8(text)) return false;
  for (unsigned char c : text)
    if (c < 0x20 && c != '\t' && c != '\n') return false;
  // In well-formed UTF-8 the only two non-characters XML refuses, U+FFFE and U+FFFF, have these
  // byte forms; surrogates cannot occur.
  return text.find("\xEF\xBF\xBE") == std::string_view::npos && text.find("\xEF\xBF\xBF") == std::string_view::npos;
}

std::string xmlEscaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    // A reference reads back as the same character, so the list still names the file; a text
    // viewer shows it written out instead of breaking or reordering the line.
    if (auto control = layoutControlAt(text, at); control && control->codePoint >= 0x7F) {
      out += "&#x" + fourHexDigits(control->codePoint) + ";";
      at += control->length - 1;
      continue;
    }
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace Quillmere
