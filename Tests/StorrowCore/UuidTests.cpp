/*
 * Checks that new UUID texts have the right form and do not repeat, that a forked child and its
 * parent draw different ones, and that the recogniser accepts either letter case but no near
 * misses. The fork test passes the child's text back through a pipe.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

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
    // Index 14 follows two groups and their hyphens (8 + 1 + 4 + 1) and holds the version digit.
    EXPECT_EQ(text[14], '4') << text;
    // Index 19 opens the fourth group. Its top two bits are fixed at 10, which leaves 8, 9, A and
    // B.
    EXPECT_NE(std::string("89AB").find(text[19]), std::string::npos) << text;
    seen.insert(text);
  }
  EXPECT_EQ(seen.size(), 200u);
}

// Texts come from random bytes drawn ahead: a child forked with some of them left must not hand
// out the ones its parent will.
TEST(Uuid, AForkedChildDrawsNoTextItsParentWill) {
  ASSERT_TRUE(isUuidText(newUuidText()));  // leaves bytes drawn ahead in this thread
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const std::string text = newUuidText();
    const bool written = ::write(pipeEnds[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::_exit(written ? 0 : 1);
  }
  ::close(pipeEnds[1]);
  std::string fromChild(36, '\0');
  const ssize_t got = ::read(pipeEnds[0], fromChild.data(), fromChild.size());
  ::close(pipeEnds[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_EQ(got, 36);
  EXPECT_TRUE(isUuidText(fromChild)) << fromChild;
  EXPECT_NE(fromChild, newUuidText());
}

TEST(Uuid, RecognisesItsText) {
  EXPECT_TRUE(isUuidText("1F0C7A52-6B1E-4E0E-9C58-3D4A0B2B9F11"));
  EXPECT_TRUE(isUuidText("1f0c7a52-6b1e-4e0e-9c58-3d4a0b2b9f11"));
  // Besides one digit too few or too many, the list has two texts of the right length, 36: one
  // with a misplaced hyphen, one with a G.
  for (const char* text : {"", "1F0C7A52-6B1E-4E0E-9C58-3D4A0B2B9F1", "1F0C7A52-6B1E-4E0E-9C58-3D4A0B2B9F111",
                           "1F0C7A526B1E-4E0E-9C58-3D4A0B2B9F11-", "1F0C7A52-6B1E-4E0E-9C58-3D4A0B2B9G11",
                           "{1F0C7A52-6B1E-4E0E-9C58-3D4A0B2B9F1}"})
    EXPECT_FALSE(isUuidText(text)) << text;
}

}  // namespace
