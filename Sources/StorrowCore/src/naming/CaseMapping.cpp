/*
 * Maps UTF-8 text to lower or upper case: pure ASCII byte by byte, anything else through ICU's
 * UTF-16 strings, where the length may change.
 */
#include "naming/CaseMapping.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace StorrowCore::engine {
namespace {

// Names on cards are almost always ASCII; their case maps without a trip through UTF-16.
std::string asciiMapped(std::string_view text, char from, char to) {
  std::string out(text);
  for (char& c : out) {
    // The two cases of an ASCII letter differ only in bit 0x20, so one flip serves both
    // directions: 'A' 0x41 becomes 'a' 0x61.
    if (c >= from && c <= to) c = static_cast<char>(c ^ 0x20);
  }
  return out;
}

icu::UnicodeString fromUtf8(std::string_view text) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
}

std::string toUtf8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

}  // namespace

bool isAscii(std::string_view text) {
  // Read as unsigned, because a signed char could never reach 0x80.
  for (unsigned char c : text) {
    if (c >= 0x80) return false;
  }
  return true;
}

std::string lowercased(std::string_view text) {
  if (isAscii(text)) return asciiMapped(text, 'A', 'Z');
  return toUtf8(fromUtf8(text).toLower(icu::Locale::getRoot()));
}

std::string uppercased(std::string_view text) {
  if (isAscii(text)) return asciiMapped(text, 'a', 'z');
  return toUtf8(fromUtf8(text).toUpper(icu::Locale::getRoot()));
}

}  // namespace StorrowCore::engine
