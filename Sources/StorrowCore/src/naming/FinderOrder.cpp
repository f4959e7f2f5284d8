#include "StorrowCore/FinderOrder.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace StorrowCore {
namespace {

// One unit of the comparison: a run of decimal digits (of any script), or one code point of
// the case-folded text.
struct Element {
  bool isRun = false;
  UChar32 codePoint = 0;              // a character
  std::int32_t firstSignificant = 0;  // a run: byte offset of its first digit after leading zeros
  std::int32_t significantDigits = 0;
  std::int32_t digits = 0;
};

bool isDigit(UChar32 c) { return (c >= '0' && c <= '9') || (c >= 0x80 && u_isdigit(c)); }

int digitValue(UChar32 c) { return c < 0x80 ? c - '0' : u_charDigitValue(c); }

// Where the comparison may start: the end of the longest common byte prefix, moved back to
// just after an ASCII character that is not a digit. Such a character is a whole element on
// both sides (it is never part of a multi-byte sequence, folds to one code point and ends any
// run of digits), so the elements before it are equal pairs and those after it are the same
// as a walk from the beginning would give. Equal runs in the prefix have equal lengths, so
// they settle no tie either.
std::int32_t comparisonStart(std::string_view a, std::string_view b) {
  std::size_t common = 0;
  const std::size_t limit = std::min(a.size(), b.size());
  while (common < limit && a[common] == b[common]) ++common;
  while (common > 0) {
    const auto c = static_cast<unsigned char>(a[common - 1]);
    if (c < 0x80 && !(c >= '0' && c <= '9')) break;
    --common;
  }
  return static_cast<std::int32_t>(common);
}

// Walks a UTF-8 text element by element, folding case as it goes. Ill-formed bytes read as
// U+FFFD; the final byte comparison still tells such texts apart.
class Cursor {
 public:
  Cursor(std::string_view text, std::int32_t start)
      : data_(reinterpret_cast<const std::uint8_t*>(text.data())),
        length_(static_cast<std::int32_t>(text.size())),
        at_(start) {}

  bool next(Element& element) {
    if (pendingAt_ < pendingCount_) {
      element = Element{};
      element.codePoint = pending_[pendingAt_++];
      return true;
    }
    if (at_ >= length_) return false;
    std::int32_t start = at_;
    UChar32 c = decode();
    if (isDigit(c)) {
      element = Element{};
      element.isRun = true;
      element.firstSignificant = -1;
      for (;;) {
        ++element.digits;
        if (element.firstSignificant < 0 && digitValue(c) != 0) element.firstSignificant = start;
        if (element.firstSignificant >= 0) ++element.significantDigits;
        if (at_ >= length_) break;
        start = at_;
        c = decode();
        if (!isDigit(c)) {
          at_ = start;
          break;
        }
      }
      if (element.firstSignificant < 0) element.firstSignificant = at_;
      return true;
    }
    fold(c);
    element = Element{};
    element.codePoint = pending_[pendingAt_++];
    return true;
  }

  // The digit values of a run, from its first significant digit on (the offset moves on).
  UChar32 digitAt(std::int32_t& offset) const {
    UChar32 c;
    U8_NEXT(data_, offset, length_, c);
    return digitValue(c);
  }

 private:
  UChar32 decode() {
    UChar32 c;
    U8_NEXT(data_, at_, length_, c);
    return c < 0 ? 0xFFFD : c;
  }

  // Full case folding: one code point may fold to up to three ("ß" to "ss").
  void fold(UChar32 c) {
    pendingAt_ = 0;
    pendingCount_ = 0;
    if (c < 0x80) {
      pending_[pendingCount_++] = (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
      return;
    }
    UChar source[2];
    std::int32_t sourceLength = 0;
    U16_APPEND_UNSAFE(source, sourceLength, c);
    UChar folded[8];
    UErrorCode status = U_ZERO_ERROR;
    std::int32_t foldedLength = u_strFoldCase(folded, 8, source, sourceLength, U_FOLD_CASE_DEFAULT, &status);
    if (U_FAILURE(status) || foldedLength > 8) {
      pending_[pendingCount_++] = c;
      return;
    }
    for (std::int32_t i = 0; i < foldedLength && pendingCount_ < 3;) {
      UChar32 out;
      U16_NEXT(folded, i, foldedLength, out);
      pending_[pendingCount_++] = out;
    }
  }

  const std::uint8_t* data_;
  std::int32_t length_;
  std::int32_t at_;
  UChar32 pending_[3] = {};
  int pendingCount_ = 0;
  int pendingAt_ = 0;
};

int sign(long long value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

// Against characters a run of digits stands where "0" stands, so "a.jpg" < "a1.jpg" < "ab.jpg".
int compareElements(const Element& a, const Cursor& cursorA, const Element& b, const Cursor& cursorB) {
  UChar32 keyA = a.isRun ? '0' : a.codePoint;
  UChar32 keyB = b.isRun ? '0' : b.codePoint;
  if (keyA != keyB) return sign(static_cast<long long>(keyA) - keyB);
  if (!a.isRun) return 0;
  // Two runs: by numeric value, whatever their length.
  if (a.significantDigits != b.significantDigits) return sign(a.significantDigits - b.significantDigits);
  std::int32_t offsetA = a.firstSignificant, offsetB = b.firstSignificant;
  for (std::int32_t i = 0; i < a.significantDigits; ++i) {
    int difference = cursorA.digitAt(offsetA) - cursorB.digitAt(offsetB);
    if (difference != 0) return sign(difference);
  }
  return 0;
}

// One unit of a key, plus one (so no unit is written as a zero byte), in the UTF-8 form: its
// bytes compare as the units do, and no unit's bytes begin another's, so a key whose elements
// end first sorts first, as finderCompare has it.
void appendUnit(std::string& bytes, std::uint32_t unit) {
  unit += 1;
  if (unit < 0x80) {
    bytes.push_back(static_cast<char>(unit));
  } else if (unit < 0x800) {
    bytes.push_back(static_cast<char>(0xC0 | (unit >> 6)));
    bytes.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
  } else if (unit < 0x10000) {
    bytes.push_back(static_cast<char>(0xE0 | (unit >> 12)));
    bytes.push_back(static_cast<char>(0x80 | ((unit >> 6) & 0x3F)));
    bytes.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
  } else {
    bytes.push_back(static_cast<char>(0xF0 | (unit >> 18)));
    bytes.push_back(static_cast<char>(0x80 | ((unit >> 12) & 0x3F)));
    bytes.push_back(static_cast<char>(0x80 | ((unit >> 6) & 0x3F)));
    bytes.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
  }
}

// A run as compareElements has it: against a character it stands where "0" stands; as no
// character element is "0" (a "0" always starts a run), the unit after it meets only another
// run's, and there the count of significant digits decides, then the digits from the first on.
template <typename Digit>
void appendRun(std::string& bytes, std::int32_t significantDigits, Digit digitAt) {
  appendUnit(bytes, '0');
  appendUnit(bytes, static_cast<std::uint32_t>(significantDigits));
  for (std::int32_t i = 0; i < significantDigits; ++i) appendUnit(bytes, static_cast<std::uint32_t>(digitAt(i)));
}

// The common case of a text of ASCII characters only, element by element as Cursor reads them:
// digits form runs, letters fold to lower case, every other character stands for itself.
void appendAsciiElements(std::string_view text, std::string& bytes) {
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const char c = text[i];
    if (c < '0' || c > '9') {
      appendUnit(bytes, static_cast<std::uint32_t>((c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c));
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < n && text[end] >= '0' && text[end] <= '9') ++end;
    std::size_t first = i;
    while (first < end && text[first] == '0') ++first;
    appendRun(bytes, static_cast<std::int32_t>(end - first), [&](std::int32_t k) { return text[first + k] - '0'; });
    i = end;
  }
}

void appendElements(std::string_view text, std::string& bytes) {
  Cursor cursor(text, 0);
  Element element;
  while (cursor.next(element)) {
    if (!element.isRun) {
      appendUnit(bytes, static_cast<std::uint32_t>(element.codePoint));
      continue;
    }
    std::int32_t offset = element.firstSignificant;
    appendRun(bytes, element.significantDigits, [&](std::int32_t) { return cursor.digitAt(offset); });
  }
}

}  // namespace

FinderKey::FinderKey(std::string_view text) : text_(text) {
  const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii)
    appendAsciiElements(text, elements_);
  else
    appendElements(text, elements_);
}

int FinderKey::compare(const FinderKey& other) const {
  if (int order = elements_.compare(other.elements_); order != 0) return sign(order);
  // Equal elements: leading zeros, then the bytes, as finderCompare settles them.
  return finderCompare(text_, other.text_);
}

std::vector<std::size_t> finderOrder(const std::vector<std::string_view>& texts) {
  std::vector<FinderKey> keys;
  keys.reserve(texts.size());
  for (std::string_view text : texts) keys.emplace_back(text);
  std::vector<std::size_t> order(texts.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return keys[a].compare(keys[b]) < 0; });
  return order;
}

int finderCompare(std::string_view a, std::string_view b) {
  const std::int32_t start = comparisonStart(a, b);
  Cursor cursorA(a, start), cursorB(b, start);
  int leadingZeros = 0;  // the first pair of equal-valued runs of different length: shorter first
  for (;;) {
    Element elementA, elementB;
    bool hasA = cursorA.next(elementA);
    bool hasB = cursorB.next(elementB);
    if (!hasA || !hasB) {
      if (hasA != hasB) return hasA ? 1 : -1;
      break;
    }
    if (int order = compareElements(elementA, cursorA, elementB, cursorB); order != 0) return order;
    if (leadingZeros == 0 && elementA.isRun && elementA.digits != elementB.digits)
      leadingZeros = sign(elementA.digits - elementB.digits);
  }
  if (leadingZeros != 0) return leadingZeros;
  // Equal but for letter case, digit scripts or folding: UTF-8 bytes compare as code points do,
  // and settle ill-formed texts as well.
  return sign(a.compare(b));
}

}  // namespace StorrowCore
