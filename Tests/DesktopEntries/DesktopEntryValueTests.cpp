// Reading a value of a desktop file: only the [Desktop Entry] group, the first occurrence,
// the string escapes of the value.
#include <gtest/gtest.h>

#include "DesktopEntries/DesktopEntryValue.h"

using namespace DesktopEntries;

namespace {

TEST(DesktopEntryValue, ValuesComeFromTheDesktopEntryGroupOnly) {
  const std::string file =
      "# Exec=/comment\n"
      "[Desktop Action window]\nExec=/action\n"
      "[Desktop Entry]\n"
      "Name=Tarnwick\n"
      "Exec[de]=/localized\n"
      "  Exec = /usr/bin/tarnwick\\s--x\\\\y  \r\n"
      "Exec=/second\n"
      "[Other]\nIcon=other\n";
  EXPECT_EQ(desktopEntryValue(file, "Exec"), "/usr/bin/tarnwick --x\\y");
  EXPECT_EQ(desktopEntryValue(file, "Name"), "Tarnwick");
  EXPECT_EQ(desktopEntryValue(file, "Icon"), std::nullopt);
  EXPECT_EQ(desktopEntryValue("[Desktop Action a]\nExec=/x\n", "Exec"), std::nullopt);
  EXPECT_EQ(desktopEntryValue("Exec=/no/group\n", "Exec"), std::nullopt);
  EXPECT_EQ(desktopEntryValue("", "Exec"), std::nullopt);
}

}  // namespace
