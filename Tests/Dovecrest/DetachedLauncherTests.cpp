// Starting the application detached, for real: the stub records its arguments, session,
// parent, descriptors and standard input; failures come back as "path：system text".
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include "DetachedLauncher.h"
#include "StubLaunches.h"
#include "TempDir.h"

using namespace Dovecrest;
using namespace DovecrestTesting;

namespace {

TEST(DetachedLauncher, StartsTheProgramAloneInASessionOfItsOwn) {
  TestSupport::TempDir dir;
  auto program = dir / "bin/tarnwick";
  installStub(program);
  // A descriptor this process leaves open across exec must not reach the program.
  int leaked = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(leaked, 3);
  auto failure = startDetached(program);
  ::close(leaked);
  ASSERT_EQ(failure, std::nullopt);
  ASSERT_TRUE(waitForStubLaunches(program, 1));
  auto launch = stubLaunches(program).at(0);
  EXPECT_EQ(launch["argc"], "1");
  EXPECT_EQ(launch["arg0"], program.string());
  EXPECT_EQ(launch["fds"], "0,1,2");
  EXPECT_EQ(launch["stdin"], "/dev/null");
  EXPECT_NE(launch["sid"], std::to_string(::getsid(0))) << "still in the watcher's session";
  EXPECT_NE(launch["ppid"], std::to_string(::getpid())) << "still a child of the watcher";
  // Each call is one more start.
  ASSERT_EQ(startDetached(program), std::nullopt);
  ASSERT_TRUE(waitForStubLaunches(program, 2));
}

TEST(DetachedLauncher, ReportsWhyAProgramCouldNotStart) {
  TestSupport::TempDir dir;
  TestSupport::writeFile(dir / "plain", "not a program");
  std::filesystem::permissions(dir / "plain", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  TestSupport::writeFile(dir / "garbage", "\x01\x02 not a program");
  std::filesystem::permissions(dir / "garbage", std::filesystem::perms::owner_all);
  const std::vector<std::pair<std::filesystem::path, std::string>> cases{
      {dir / "missing", "No such file or directory"},
      {dir / "plain", "Permission denied"},
      {dir.path(), "Permission denied"},
      {dir / "garbage", "Exec format error"},
      {"relative/tarnwick", "No such file or directory"},
  };
  // Even root cannot execute a file that has no execute bit at all.
  for (const auto& [program, text] : cases)
    EXPECT_EQ(startDetached(program), program.string() + "：" + text) << program;
}

}  // namespace
