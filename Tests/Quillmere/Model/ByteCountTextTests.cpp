// Byte counts in the pages' file style: decimal units, adaptive unpadded fraction digits.
#include <gtest/gtest.h>

#include "Model/ByteCountText.h"

namespace {

// Rounding can carry into the next unit: 999'499 stays at 999 KB, but 999'500 would round to 1000
// KB and so becomes 1 MB.
TEST(ByteCountText, UsesDecimalUnitsWithAdaptiveFractions) {
  struct Case {
    std::int64_t bytes;
    const char* text;
  };
  // Kilobytes show no fraction (1499 gives 1 KB), megabytes one digit (1.55 gives 1.6), gigabytes
  // up to two (31.914 gives 31.91, while 1.5 gets no padding zero).
  for (const auto& c : std::vector<Case>{{0, "0 B"},
                                         {1, "1 字节"},
                                         {999, "999 字节"},
                                         {1000, "1 KB"},
                                         {1499, "1 KB"},
                                         {999'499, "999 KB"},
                                         {999'500, "1 MB"},
                                         {1'550'000, "1.6 MB"},
                                         {64'000'000'000, "64 GB"},
                                         {31'914'000'000, "31.91 GB"},
                                         {1'500'000'000, "1.5 GB"},
                                         {2'000'000'000'000, "2 TB"}})
    EXPECT_EQ(Quillmere::byteCountText(c.bytes), c.text) << c.bytes;
}

}  // namespace
