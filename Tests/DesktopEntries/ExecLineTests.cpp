// The Exec line: split into arguments with field codes kept or removed and no shell's meaning
// given to anything, a program quoted for it, and round trips of awkward paths through this
// quoting and through the packaging's configure-time one.
#include <gtest/gtest.h>

#include "DesktopEntries/DesktopEntryValue.h"
#include "DesktopEntries/ExecLine.h"
#include "TempDir.h"
#include "TestProcesses.h"

using namespace DesktopEntries;

namespace {

using Arguments = std::optional<std::vector<std::string>>;

struct SplitCase {
  const char* exec;
  Arguments expected;
};

TEST(ExecLine, SplitsIntoArgumentsKeepingFieldCodes) {
  const SplitCase cases[] = {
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
  for (const auto& c : cases) EXPECT_EQ(execArguments(c.exec, FieldCodes::keep), c.expected) << c.exec;
}

TEST(ExecLine, SplitsIntoArgumentsWithoutFieldCodesOrShell) {
  const SplitCase cases[] = {
      {"ambrelis %U", Arguments{{"ambrelis"}}},
      {"/opt/Ambrelis/ambrelis --new-window %f", Arguments{{"/opt/Ambrelis/ambrelis", "--new-window"}}},
      {"\"/opt/My Apps/ambrelis\" --x=%% %i %c %k", Arguments{{"/opt/My Apps/ambrelis", "--x=%"}}},
      {"run \"a \\\"quoted\\\" \\$HOME \\\\ \\`x\\`\"", Arguments{{"run", "a \"quoted\" $HOME \\ `x`"}}},
      // A shell's meaning is not given to anything: these are plain arguments.
      {"ambrelis ; rm -rf ~ && $(id)", Arguments{{"ambrelis", ";", "rm", "-rf", "~", "&&", "$(id)"}}},
      {"ambrelis --file=%f", Arguments{{"ambrelis", "--file="}}},
      {"  ambrelis    two  ", Arguments{{"ambrelis", "two"}}},
      {"\"unterminated", std::nullopt},
      {"%U", std::nullopt},
      {"", std::nullopt},
      {"\"\" arg", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(execArguments(c.exec, FieldCodes::remove), c.expected) << c.exec;
}

TEST(ExecLine, QuotesAProgramByTheDesktopEntryRules) {
  struct Case {
    const char* path;
    const char* exec;
  } cases[] = {
      {"/usr/libexec/dovecrest", R"("/usr/libexec/dovecrest")"},
      {"/opt/My Apps/dovecrest", R"("/opt/My Apps/dovecrest")"},
      {"/opt/50%/dovecrest", R"("/opt/50%%/dovecrest")"},
      {"/opt/a\"b/dovecrest", R"("/opt/a\\"b/dovecrest")"},
      {"/opt/$HOME`x`/dovecrest", R"("/opt/\\$HOME\\`x\\`/dovecrest")"},
      {"/opt/back\\slash/dovecrest", R"("/opt/back\\\\slash/dovecrest")"},
      {"/opt/a\nb/dovecrest", R"("/opt/a\nb/dovecrest")"},
      {"/opt/a\tb\rc/dovecrest", R"("/opt/a\tb\rc/dovecrest")"},
  };
  for (const auto& c : cases) EXPECT_EQ(quotedExecProgram(c.path), c.exec) << c.path;
}

const std::vector<std::string> awkwardPrograms{
    "/usr/local/bin/tarnwick",      "/home/a b/build/bin/tarnwick", "/opt/100%/bin/tarnwick",
    "/opt/$HOME/bin/tarnwick",      "/opt/`x`/bin/tarnwick",        "/opt/back\\slash/bin/tarnwick",
    "/opt/quo\"te/bin/tarnwick",    "/opt/中文/bin/tarnwick",       "/opt/%U/bin/tarnwick",
    "/opt/line\nfeed/bin/tarnwick", "/opt/\nExec=/bin/sh/tarnwick", "/opt/tab\tand\rreturn/bin/tarnwick",
};

// What a writer put after "Exec=" reads back, through the value's escapes and the Exec
// quoting, as the program alone, whether field codes are kept or removed.
void expectReadsBackAsTheProgram(const std::string& written, const std::string& program) {
  // One line: a line break would end the value and start a key of its own.
  EXPECT_EQ(written.find_first_of("\n\r"), std::string::npos) << program << " as " << written;
  auto exec = desktopEntryValue("[Desktop Entry]\nExec=" + written + "\n", "Exec");
  ASSERT_TRUE(exec) << program;
  for (FieldCodes fieldCodes : {FieldCodes::keep, FieldCodes::remove}) {
    auto arguments = execArguments(*exec, fieldCodes);
    ASSERT_TRUE(arguments) << program << " as " << *exec;
    EXPECT_EQ(*arguments, std::vector<std::string>{program}) << "as " << *exec;
  }
}

TEST(ExecLine, TheQuotedProgramReadsBackAsThePath) {
  for (const auto& program : awkwardPrograms) expectReadsBackAsTheProgram(quotedExecProgram(program), program);
}

TEST(ExecLine, ThePackagingsQuotingReadsBackAsThePath) {
  TestSupport::TempDir dir;
  for (const auto& program : awkwardPrograms) {
    auto out = dir / "exec.txt";
    std::string output;
    ASSERT_EQ(TestSupport::runProgram({TARNWICK_CMAKE_COMMAND, "-DPROGRAM=" + program, "-DOUTPUT=" + out.string(), "-P",
                                       DESKTOP_EXEC_PROBE},
                                      &output),
              0)
        << output;
    expectReadsBackAsTheProgram(TestSupport::readFile(out), program);
  }
}

}  // namespace
