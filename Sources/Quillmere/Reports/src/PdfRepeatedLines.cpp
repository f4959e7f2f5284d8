/*
 * Looks a text up in a ring of recent lines and overwrites the oldest slot when it finds none near
 * enough.
 */
#include "PdfRepeatedLines.h"

namespace Quillmere {

std::optional<std::size_t> PdfRepeatedLines::originalOf(const std::string& text, std::size_t number) {
  // The distance counts from the line laid out, not from its last repeat: one laid out at 5 serves
  // up to 21, and 22 is laid out anew.
  for (const LaidOut& line : laidOut_)
    if (line.used && number - line.number <= kWindow && line.text == text) return line.number;
  LaidOut& slot = laidOut_[next_];
  next_ = (next_ + 1) % laidOut_.size();
  slot.text = text;
  slot.number = number;
  slot.used = true;
  return std::nullopt;
}

}  // namespace Quillmere
