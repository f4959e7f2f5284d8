#include "XmlText.h"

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
  for (char c : text) {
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
