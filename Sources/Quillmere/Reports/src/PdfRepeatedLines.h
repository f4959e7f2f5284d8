// The body lines of the PDF that repeat a line shortly before them: the rows of a card file are
// next to each other, one per destination, and each names the same source and the same hash,
// so that a repeated line is laid out once and placed as often as it comes. Only a line laid
// out within the last few lines counts: its layout is then still at hand when the repeat is
// placed (see PdfTypesetter.cpp).
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

namespace Quillmere {

class PdfRepeatedLines {
 public:
  // Lines from a repeat back to the line that was laid out for it, at most.
  static constexpr std::size_t kWindow = 16;

  // The number of the body line laid out for `text` when one was, no more than kWindow lines
  // before the body line `number`; otherwise none, and `text` counts as laid out at `number`.
  // Numbers grow from call to call.
  std::optional<std::size_t> originalOf(const std::string& text, std::size_t number);

 private:
  struct LaidOut {
    std::string text;
    std::size_t number = 0;
    bool used = false;
  };
  // Every line laid out within the window has its slot (a line takes the oldest slot).
  std::array<LaidOut, kWindow> laidOut_;
  std::size_t next_ = 0;
};

}  // namespace Quillmere
