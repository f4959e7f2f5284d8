// Reading the program a desktop file starts: the group, the escapes of the value, the quoting
// of Exec, and round trips through the packaging's own quoting of awkward paths.
#include <gtest/gtest.h>

#include "DesktopEntry.h"
#include "TempDir.h"
#include "TestProcesses.h"

using namespace Dovecrest;

namespace {

using Arguments = std::optional<std::vector<std::string>>;

// The value sought has rivals in a comment, another group, a localized key and a later Exec line;
// the first plain Exec in the group wins. Blanks around key and value and the carriage return are
// dropped. In the file the value reads /usr/bin/tarnwick\s--x\\y, where \s becomes a space and the
// double backslash a single one.
TEST(DesktopEntry, ValuesComeFromTheDesktopEntryGroupOnly) {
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

// The input is a value whose own escapes are already undone. Within quotes a backslash gives the
// next quote, backtick, dollar or backslash literally. %% becomes %, but %U stays as an argument.
// An open quote or a value without arguments gives nullopt, not an empty list.
TEST(DesktopEntry, ExecSplitsIntoArguments) {
  const std::vector<std::pair<const char*, Arguments>> cases{
      {"/usr/bin/tarnwick", Arguments{{"/usr/bin/tarnwick"}}},
      {"/usr/bin/tarnwick %U", Arguments{{"/usr/bin/tarnwick", "%U"}}},
      {"  /a/b   c  ", Arguments{{"/a/b", "c"}}},
      {"\"/opt/Tar nwick/bin/tarnwick\" --x", Arguments{{"/opt/Tar nwick/bin/tarnwick", "--x"}}},
      {"\"/a/\\\"q\\\"/\\`t\\`/\\$h/\\\\b\"", Arguments{{"/a/\"q\"/`t`/$h/\\b"}}},
      {"/a/100%%/b", Arguments{{"/a/100%/b"}}},
      {"\"/unterminated", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
  };
  for (const auto& [exec, arguments] : cases) EXPECT_EQ(execArguments(exec), arguments) << exec;
}

TEST(DesktopEntry, ThePackagingsQuotingReadsBackAsThePath) {
  TestSupport::TempDir dir;
  const std::vector<std::string> programs{
      "/usr/local/bin/tarnwick",     "/home/a b/build/bin/tarnwick", "/opt/100%/bin/tarnwick",
      "/opt/$HOME/bin/tarnwick",     "/opt/`x`/bin/tarnwick",        "/opt/back\\slash/bin/tarnwick",
      "/opt/quo\"te/bin/tarnwick",   "/opt/中文/bin/tarnwick",
  };
  for (const auto& program : programs) {
    auto out = dir / "exec.txt";
    std::string output;
    // CMake needs the -D definitions ahead of -P for the script to see them.
    ASSERT_EQ(TestSupport::runProgram({TARNWICK_CMAKE_COMMAND, "-DPROGRAM=" + program, "-DOUTPUT=" + out.string(),
                                            "-P", DOVECREST_DESKTOP_EXEC_PROBE},
                                           &output),
              0)
        << output;
    // Two layers are undone in turn, first the value's escapes, then the Exec quoting. A backslash
    // inside quotes therefore stands four times in the file, twice after this call and once in the
    // argument.
    auto exec = desktopEntryValue("[Desktop Entry]\nExec=" + TestSupport::readFile(out) + "\n", "Exec");
    ASSERT_TRUE(exec) << program;
    auto arguments = execArguments(*exec);
    ASSERT_TRUE(arguments) << program << " as " << *exec;
    // Comparing the whole list also shows that "/home/a b" was not split at its space.
    EXPECT_EQ(*arguments, std::vector<std::string>{program}) << "as " << *exec;
  }
}

}  // namespace
