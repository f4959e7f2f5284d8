#include <gtest/gtest.h>

#include <set>
#include <string>

#include "StorrowCore/Uuid.h"

using StorrowCore::isUuidText;
using StorrowCore::newUuidText;

namespace {

TEST(Uuid, NewTextsAreUpperCaseVersionFour) {
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    std::string text = newUuidText();
    ASSERT_TRUE(isUuidText(text)) << text;
    for (char c : text) EXPECT_FALSE(c >= 'a' && c <= 'z') << text;
    EXPECT_EQ(text[14], '4') << text;
    EXPECT_NE(std::string("89AB").find(text[19]), std::string::npos) << text;
    seen.insert(text);
  }
  EXPECT_EQ(seen.size(), 200u);
}

TEST(Uuid, RecognisesItsText) {
  EXPECT_TRUE(isUuidText("1F0C7A52-6B1E-4E0E-9C58-3D4A0B2B9F11"));
  EXPECT_TRUE(isUuidText("1f0c7a52-6b1e-4e0e-9c58-3d4a0b2b9f11"));
  for (const char* text : {"", "1F0C7A52-6B1E-4E0E-9C58-3D4A0B2B9F1", "1F0C7A52-6B1E-4E0E-9C58-3D4A0B2B9F111",
                           "1F0C7A526B1E-4E0E-9C58-3D4A0B2B9F11-", "1F0C7A52-6B1E-4E0E-9C58-3D4A0B2B9G11",
                           "{1F0C7A52-6B1E-4E0E-9C58-3D4A0B2B9F1}"})
    EXPECT_FALSE(isUuidText(text)) << text;
}

}  // namespace
