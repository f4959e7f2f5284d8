/*
 * Both functions share one ICU loop that hands out each code point or ill-formed piece as a
 * half-open byte range; the check stops at the first bad piece, while the replacement visits them
 * all.
 */
#include "naming/Utf8Text.h"

#include <unicode/utf8.h>

#include <cstdint>

namespace StorrowCore::engine {
namespace {

// Calls `onPiece(start, end, valid)` for each code point or ill-formed piece until it answers false.
template <typename Visit>
void forEachPiece(std::string_view bytes, Visit onPiece) {
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const auto length = static_cast<std::int32_t>(bytes.size());
  std::int32_t at = 0;
  while (at < length) {
    std::int32_t start = at;
    UChar32 c;
    // Moves `at` past the piece and makes c negative when it is ill-formed, so the loop always
    // advances.
    U8_NEXT(data, at, length, c);
    if (!onPiece(start, at, c >= 0)) return;
  }
}

}  // namespace

bool isValidUtf8(std::string_view bytes) {
  bool valid = true;
  forEachPiece(bytes, [&](std::int32_t, std::int32_t, bool ok) { return valid = ok; });
  return valid;
}

std::string replacingInvalidUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  forEachPiece(bytes, [&](std::int32_t start, std::int32_t end, bool ok) {
    // The bytes 61 FF 62 become 61 EF BF BD 62: the text can outgrow the reserved size.
    if (ok)
      out.append(bytes.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
    else
      out.append("\xEF\xBF\xBD");  // U+FFFD
    return true;
  });
  return out;
}

}  // namespace StorrowCore::engine
