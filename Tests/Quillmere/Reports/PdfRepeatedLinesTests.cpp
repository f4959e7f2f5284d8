#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "PdfRepeatedLines.h"

using namespace Quillmere;

TEST(PdfRepeatedLines, ARepeatIsFoundOnlyForTheSameTextWithinTheWindow) {
  constexpr std::size_t window = PdfRepeatedLines::kWindow;
  struct Step {
    std::string text;
    std::size_t number;
    std::optional<std::size_t> original;
  };
  const std::string source = "源：/media/卡/DCIM/IMG_0001.JPG";
  const std::vector<Step> steps = {
      {source, 1, std::nullopt},
      {"SHA256：ab12", 2, std::nullopt},
      {source, 4, 1},
      {"SHA256：ab12", 5, 2},
      {"源：/media/卡/DCIM/IMG_0002.JPG", 6, std::nullopt},  // differs only near the end
      {"源：/media/卡/DCIM/IMG_0001.JP", 7, std::nullopt},   // a prefix
      {source + " ", 8, std::nullopt},                       // one byte longer
      {source, 1 + window, 1},                               // a repeat of a repeat: the line laid out
      {source, 2 + window, std::nullopt},                    // too far back: laid out again
      {source, 2 + 2 * window, 2 + window},                  // and repeated from there
      {"SHA256：ab12", 3 + window, std::nullopt},
  };
  PdfRepeatedLines repeated;
  for (const Step& step : steps)
    EXPECT_EQ(repeated.originalOf(step.text, step.number), step.original) << step.text << " at " << step.number;
}

TEST(PdfRepeatedLines, EveryLineOfAFullWindowStaysFindable) {
  // As many different lines as the window holds, each then repeated from the farthest back.
  constexpr std::size_t window = PdfRepeatedLines::kWindow;
  PdfRepeatedLines repeated;
  for (std::size_t n = 1; n <= window; ++n)
    EXPECT_EQ(repeated.originalOf("line " + std::to_string(n), n), std::nullopt);
  EXPECT_EQ(repeated.originalOf("line 1", window + 1), 1u);
  EXPECT_EQ(repeated.originalOf("line " + std::to_string(window), window + 1), window);
}
