// The log line where no journal runs: exactly the line, on standard error, its text never
// taken as a format.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "JournalLog.h"
#include "TempDir.h"

namespace {

TEST(JournalLog, WithoutAJournalTheLineGoesToStandardError) {
  if (std::filesystem::exists("/run/systemd/journal/socket"))
    GTEST_SKIP() << "a journal runs here; its entries are not read back";
  TestSupport::TempDir dir;
  auto captured = dir / "stderr";
  int file = ::open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ASSERT_GE(file, 0);
  int saved = ::dup(STDERR_FILENO);
  ::dup2(file, STDERR_FILENO);
  Dovecrest::logErrorLine("Could not open Tarnwick: /usr/bin/tarnwick：No such file or directory %s %n");
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  ::close(file);
  EXPECT_EQ(TestSupport::readFile(captured),
            "Could not open Tarnwick: /usr/bin/tarnwick：No such file or directory %s %n\n");
}

}  // namespace
