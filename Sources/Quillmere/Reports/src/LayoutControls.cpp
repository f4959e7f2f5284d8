#include "LayoutControls.h"

namespace Quillmere {
namespace {

bool isLayoutControl(char32_t c) {
  if (c < 0x20) return c != '\t' && c != '\n' && c != '\r';
  if (c >= 0x7F && c <= 0x9F) return true;
  if (c == 0x061C || c == 0x200E || c == 0x200F) return true;
  return (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

std::optional<LayoutControl> layoutControlAt(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const auto continuation = [&](std::size_t i) { return i < text.size() && (byte(i) & 0xC0) == 0x80; };
  const unsigned char lead = byte(at);
  char32_t c = 0;
  std::size_t length = 0;
  // Every character of the set has a one-, two- or three-byte form; longer ones never qualify.
  if (lead < 0x80) {
    c = lead;
    length = 1;
  } else if ((lead & 0xE0) == 0xC0 && continuation(at + 1)) {
    c = (char32_t(lead & 0x1F) << 6) | (byte(at + 1) & 0x3F);
    length = 2;
  } else if ((lead & 0xF0) == 0xE0 && continuation(at + 1) && continuation(at + 2)) {
    c = (char32_t(lead & 0x0F) << 12) | (char32_t(byte(at + 1) & 0x3F) << 6) | (byte(at + 2) & 0x3F);
    length = 3;
  }
  // An over-long form is no character (the PDF shows U+FFFD for it), so it is not one of these.
  const std::size_t shortest = c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
  if (length == 0 || length != shortest || !isLayoutControl(c)) return std::nullopt;
  return LayoutControl{c, length};
}

std::string fourHexDigits(char32_t codePoint) {
  constexpr char digits[] = "0123456789ABCDEF";
  std::string out;
  for (int shift = 12; shift >= 0; shift -= 4) out += digits[(codePoint >> shift) & 0xF];
  return out;
}

}  // namespace Quillmere
