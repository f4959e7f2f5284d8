/*
 * Trims, case-maps and cuts UTF-8 text by converting it to ICU's UTF-16 string, working there and
 * converting back. Both trimming functions share one template and differ only in the predicate
 * that says what to strip. Positions are UTF-16 offsets, moved by whole code points or clusters so
 * that no surrogate pair is split.
 */
#include "UnicodeText.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace Quillmere::devices {
namespace {

icu::UnicodeString fromUtf8(std::string_view text) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
}

std::string toUtf8(const icu::UnicodeString& text) {
  std::string result;
  text.toUTF8String(result);
  return result;
}

// Tab is tested by value because its Unicode category is control character, not space separator.
// Line breaks fail both tests and stay.
bool isSpaceOrTab(UChar32 c) { return c == 0x09 || u_charType(c) == U_SPACE_SEPARATOR; }

bool isWhitespaceOrNewline(UChar32 c) {
  // These are control characters too, so the category test below would miss them.
  if ((c >= 0x09 && c <= 0x0D) || c == 0x85) return true;
  const auto type = u_charType(c);
  return type == U_SPACE_SEPARATOR || type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR;
}

template <typename Predicate>
std::string trimmed(std::string_view text, Predicate strip) {
  const icu::UnicodeString unicode = fromUtf8(text);
  std::int32_t begin = 0;
  std::int32_t end = unicode.length();
  while (begin < end && strip(unicode.char32At(begin))) begin = unicode.moveIndex32(begin, 1);
  // Looks at the code point before end and moves end back while it is strippable. Text made only
  // of strippable characters has begin at end already, so the result is empty.
  while (end > begin) {
    const std::int32_t previous = unicode.moveIndex32(end, -1);
    if (!strip(unicode.char32At(previous))) break;
    end = previous;
  }
  return toUtf8(unicode.tempSubStringBetween(begin, end));
}

}  // namespace

std::string trimmedWhitespaceAndNewlines(std::string_view text) { return trimmed(text, isWhitespaceOrNewline); }

std::string trimmedSpacesAndTabs(std::string_view text) { return trimmed(text, isSpaceOrTab); }

std::string upperCased(std::string_view text) {
  icu::UnicodeString unicode = fromUtf8(text);
  unicode.toUpper(icu::Locale::getRoot());
  return toUtf8(unicode);
}

std::string lowerCased(std::string_view text) {
  icu::UnicodeString unicode = fromUtf8(text);
  unicode.toLower(icu::Locale::getRoot());
  return toUtf8(unicode);
}

std::string firstCharacters(std::string_view text, std::size_t count) {
  const icu::UnicodeString unicode = fromUtf8(text);
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> characters(
      icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  if (U_FAILURE(status) || !characters) {
    // Without break rules (no ICU data) code points are the closest stand-in.
    const auto limit = static_cast<std::int32_t>(std::min<std::size_t>(count, INT32_MAX));
    // moveIndex32 stops at the end of the text, so a limit beyond its length keeps everything.
    return toUtf8(unicode.tempSubString(0, unicode.moveIndex32(0, limit)));
  }
  characters->setText(unicode);
  std::int32_t end = 0;
  // Each next() gives the offset after one more cluster. For "e", U+0301, "x" and a count of 1 it
  // gives 2, so the accent stays with its letter. Text with fewer clusters than count is kept
  // whole.
  for (std::size_t i = 0; i < count; ++i) {
    const std::int32_t next = characters->next();
    if (next == icu::BreakIterator::DONE) break;
    end = next;
  }
  return toUtf8(unicode.tempSubString(0, end));
}

}  // namespace Quillmere::devices
