/*
 * Walks byte strings one character at a time with a strict decoder, on which an XML check, a
 * repair and a prefix measure are built. The decoder reports a malformed spot as length 0 and each
 * caller decides what that means: the check refuses the text, the other two step over a single
 * byte, so their loops still advance.
 */
#include "Utf8Text.h"

#include <cstdint>

namespace Quillmere {
namespace {

// Decodes one character at `at`; returns its length in bytes, or 0 when the bytes there are
// not well-formed UTF-8 (overlong forms, surrogates and values above U+10FFFF included).
std::size_t decode(std::string_view text, std::size_t at, char32_t& out) {
  auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  std::uint8_t lead = byte(at);
  std::size_t length;
  char32_t value;
  if (lead < 0x80) {
    out = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
  } else {
    return 0;
  }
  // Must come before the continuation bytes are read: a sequence cut off by the end of the text
  // counts as malformed.
  if (at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    std::uint8_t next = byte(at + i);
    if ((next & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    value = (value << 6) | (next & 0x3F);
  }
  // The lead byte does not rule these out: E0 80 80 gives 0, ED A0 80 gives 0xD800 and F4 90 80 80
  // gives 0x110000.
  if ((length == 3 && value < 0x800) || (length == 4 && value < 0x10000) || value > 0x10FFFF ||
      (value >= 0xD800 && value <= 0xDFFF))
    return 0;
  out = value;
  return length;
}

bool xmlCharacter(char32_t c) {
  return c == 0x9 || c == 0xA || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

}  // namespace

bool xmlCanCarry(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    char32_t c;
    std::size_t length = decode(text, at, c);
    if (length == 0 || !xmlCharacter(c)) return false;
    at += length;
  }
  return true;
}

std::string validUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    char32_t c;
    std::size_t length = decode(text, at, c);
    if (length == 0) {
      out += "\xEF\xBF\xBD";
      // Only one byte is passed over, so good text right behind it survives: E2 82 41 becomes two
      // U+FFFD and "A".
      at += 1;
    } else {
      out.append(text.substr(at, length));
      at += length;
    }
  }
  return out;
}

std::size_t utf8PrefixLength(std::string_view text, std::size_t count) {
  std::size_t at = 0;
  for (std::size_t n = 0; n < count && at < text.size(); ++n) {
    char32_t c;
    std::size_t length = decode(text, at, c);
    // A malformed byte counts as one character.
    at += length == 0 ? 1 : length;
  }
  return at;
}

}  // namespace Quillmere
