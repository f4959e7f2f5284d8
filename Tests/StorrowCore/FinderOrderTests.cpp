#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "StorrowCore/FinderOrder.h"

using StorrowCore::finderCompare;
using StorrowCore::FinderKey;
using StorrowCore::finderLess;
using StorrowCore::finderOrder;

namespace {

struct OrderCase {
  const char* before;
  const char* after;
};

void PrintTo(const OrderCase& c, std::ostream* out) { *out << c.before << " < " << c.after; }

class FinderOrderTable : public testing::TestWithParam<OrderCase> {};

TEST_P(FinderOrderTable, SortsBeforeInBothDirections) {
  const OrderCase& c = GetParam();
  EXPECT_LT(finderCompare(c.before, c.after), 0) << c.before << " vs " << c.after;
  EXPECT_GT(finderCompare(c.after, c.before), 0) << c.after << " vs " << c.before;
}

INSTANTIATE_TEST_SUITE_P(Pairs, FinderOrderTable,
                         testing::Values(
                             // Digit runs by value, at any length.
                             OrderCase{"file9.jpg", "file10.jpg"}, OrderCase{"IMG_2.JPG", "IMG_10.JPG"},
                             OrderCase{"DCIM/99/a.jpg", "DCIM/100/a.jpg"},
                             OrderCase{"x99999999999999999999999", "x100000000000000000000000"},
                             OrderCase{"x18446744073709551616", "x18446744073709551617"},
                             // Letters without regard to case.
                             OrderCase{"A.jpg", "b.jpg"}, OrderCase{"a.jpg", "B.jpg"}, OrderCase{"ärger", "Ärgern"},
                             OrderCase{"Straße", "STRASSEN"},
                             // Equal values: leading zeros only break the tie, after every other difference.
                             OrderCase{"file1", "file01"}, OrderCase{"file01a", "file1b"},
                             OrderCase{"file007", "file7x"},
                             // Equal apart from case: decided by code points, upper case first.
                             OrderCase{"A.jpg", "a.jpg"}, OrderCase{"IMG.JPG", "img.jpg"},
                             // A prefix first; digits between punctuation and letters.
                             OrderCase{"file", "file1"}, OrderCase{"a.jpg", "a1.jpg"}, OrderCase{"a1.jpg", "ab.jpg"},
                             OrderCase{"a b", "a1"},
                             // Decimal digits of other scripts count by value too; arabic-indic 2 before 10.
                             OrderCase{"x\u0662", "x\u0661\u0660"}, OrderCase{"x\uFF19", "x10"},
                             // A shared beginning that ends inside a run of digits still compares the whole run.
                             OrderCase{"x1a", "x10"}, OrderCase{"DCIM/100/IMG_1a.JPG", "DCIM/100/IMG_10.JPG"},
                             OrderCase{"x\u0661a", "x\u0661\u0662"}, OrderCase{"IMG_0002.JPG", "IMG_0019.JPG"},
                             // Ill-formed bytes still give a total order.
                             OrderCase{"a\xFF", "a\xFE\xFE"}, OrderCase{"a\xFE", "a\xFF"}));

TEST(FinderOrder, ZeroOnlyForEqualTexts) {
  EXPECT_EQ(finderCompare("", ""), 0);
  EXPECT_EQ(finderCompare("DCIM/100/A.JPG", "DCIM/100/A.JPG"), 0);
  EXPECT_NE(finderCompare("a", "A"), 0);
  EXPECT_NE(finderCompare("1", "01"), 0);
  EXPECT_NE(finderCompare("x\u0661", "x1"), 0);
  EXPECT_NE(finderCompare("a\xFF", "a\xFE"), 0);
  EXPECT_LT(finderCompare("", "a"), 0);
}

// Sorting needs a strict weak order: check antisymmetry and transitivity over every pair and
// triple of a mixed set, and that a sort gives the same result from any starting order.
TEST(FinderOrder, IsATotalOrderOverAMixedSet) {
  std::vector<std::string> texts{"",      "a",       "A",   "a1",      "a01",    "a001",    "a2",    "a10",
                                 "a01b",  "a1a",     "A1B", "ab",      "a b",    "a.b",     "a_b",   "a-b",
                                 "ß",     "ss",      "SS",  "Ss",      "straße", "strasse", "é",     "E",
                                 "e",     "x\u0661", "x1",  "x\uFF11", "\xFF",   "a\xFF",   "a\xC3", "日本",
                                 "日本2", "日本10",  "0",   "00",      "000",    "9",       "10",    "010"};
  for (const auto& a : texts) {
    EXPECT_EQ(finderCompare(a, a), 0);
    for (const auto& b : texts) {
      EXPECT_EQ(finderCompare(a, b) < 0, finderCompare(b, a) > 0) << a << " | " << b;
      if (a != b) {
        EXPECT_NE(finderCompare(a, b), 0) << a << " | " << b;
      }
      for (const auto& c : texts) {
        if (finderLess(a, b) && finderLess(b, c)) {
          EXPECT_TRUE(finderLess(a, c)) << a << " < " << b << " < " << c;
        }
      }
    }
  }
  std::vector<std::string> sorted = texts;
  std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return finderLess(a, b); });
  std::vector<std::string> reversed(texts.rbegin(), texts.rend());
  std::sort(reversed.begin(), reversed.end(), [](const auto& a, const auto& b) { return finderLess(a, b); });
  EXPECT_EQ(sorted, reversed);
}

int signOf(int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

// Texts built from the pieces where the order has its rules: digit runs of several scripts
// and lengths with leading zeros, letters that fold (also to several letters), punctuation,
// multi-byte characters and ill-formed bytes.
std::vector<std::string> mixedTexts(std::size_t count) {
  const std::vector<std::string> pieces{"0", "00", "1",    "01",   "7",    "10",  "9",   "\u0661", "\uFF11", "a",
                                        "A", "b",  "B",    "ß",    "SS",   "s",   "é",   "E",      "_",      ".",
                                        "/", " ",  "日本", "\xFF", "\xC3", "IMG", "img", "DCIM/",  "100",    "0100"};
  std::mt19937 random(20261216);
  std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1), length(0, 6);
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < count; ++i) {
    std::string text;
    for (std::size_t n = length(random); n > 0; --n) text += pieces[piece(random)];
    texts.push_back(text);
  }
  return texts;
}

// A key compares exactly as finderCompare compares the texts, over every pair of a large set.
TEST(FinderKey, ComparesAsFinderCompare) {
  const std::vector<std::string> texts = mixedTexts(600);
  std::vector<FinderKey> keys;
  keys.reserve(texts.size());
  for (const auto& text : texts) keys.emplace_back(text);
  for (std::size_t a = 0; a < texts.size(); ++a)
    for (std::size_t b = 0; b < texts.size(); ++b)
      ASSERT_EQ(signOf(keys[a].compare(keys[b])), signOf(finderCompare(texts[a], texts[b])))
          << texts[a] << " | " << texts[b];
}

TEST(FinderKey, OrderSortsStablyAsFinderLess) {
  std::vector<std::string> texts = mixedTexts(2000);
  texts.push_back(texts[3]);  // equal texts keep their positions' order
  texts.push_back(texts[3]);
  std::vector<std::string_view> views(texts.begin(), texts.end());
  const std::vector<std::size_t> order = finderOrder(views);

  std::vector<std::size_t> expected(texts.size());
  for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = i;
  std::stable_sort(expected.begin(), expected.end(),
                   [&](std::size_t a, std::size_t b) { return finderLess(texts[a], texts[b]); });
  EXPECT_EQ(order, expected);
  EXPECT_TRUE(finderOrder({}).empty());
}

}  // namespace
