#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "FuseHelperProcess.h"
#include "FuseLeftovers.h"
#include "FuseMount.h"
#include "MountTable.h"
#include "TempDir.h"

namespace TestSupport {
namespace {

// Waits for something another process does. The bound only keeps a broken run from hanging.
bool eventually(const std::function<bool()>& condition) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

std::string waitForPublished(const std::filesystem::path& file) {
  if (!eventually([&] { return std::filesystem::exists(file); })) return {};
  return readFile(file);
}

// Where each thread of `pid` waits in the kernel.
std::vector<std::string> waitsOf(pid_t pid) {
  std::vector<std::string> waits;
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    std::ifstream wchan(task.path() / "wchan");
    std::string where;
    wchan >> where;
    waits.push_back(where);
  }
  return waits;
}

int threadsWaitingForFuse(pid_t pid) {
  const std::vector<std::string> waits = waitsOf(pid);
  return static_cast<int>(std::count(waits.begin(), waits.end(), "request_wait_answer"));
}

std::string describe(const std::vector<std::string>& waits) {
  std::string text = "threads waiting in:";
  for (const std::string& where : waits) text += " " + where;
  return text;
}

// A helper process that is stopped and killed whatever way the test ends.
struct Helper {
  pid_t pid;
  int status = 0;
  bool reaped = false;
  bool reap() {
    reaped = reaped || eventually([&] { return waitpid(pid, &status, WNOHANG) == pid; });
    return reaped;
  }
  ~Helper() {
    if (reaped) return;
    kill(pid, SIGCONT);
    kill(pid, SIGKILL);
    reap();
  }
};

class FuseLeftoversTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!FuseMount::available()) GTEST_SKIP() << "FUSE not available: " << FuseMount::unavailableReason();
    if (geteuid() != 0) GTEST_SKIP() << "aborting another process's FUSE connection takes root";
    writeFile(dir_ / "backing/x", "x");
  }

  TempDir dir_;
};

TEST_F(FuseLeftoversTest, ACrashedTestProcessLeavesNoMountBehind) {
  Helper server{spawnFuseHelper("serve", {dir_ / "backing", dir_ / "ready"})};
  const std::string mountPoint = waitForPublished(dir_ / "ready");
  ASSERT_FALSE(mountPoint.empty());
  EXPECT_TRUE(isMountPoint(mountPoint));

  kill(server.pid, SIGKILL);
  ASSERT_TRUE(server.reap());
  EXPECT_TRUE(eventually([&] { return !isMountPoint(mountPoint); })) << mountPoint;
  EXPECT_TRUE(eventually([&] { return !std::filesystem::exists(std::filesystem::path(mountPoint).parent_path()); }))
      << "the mount's folder stays behind";
}

// The hard case: the process's own thread waits for a reply its server thread was working on, so
// the kernel can neither finish the request nor the process once it is killed.
TEST_F(FuseLeftoversTest, ATestProcessKilledWhileWaitingOnItsOwnMountStillDies) {
  Helper server{spawnFuseHelper("serve", {dir_ / "backing", dir_ / "server-ready"})};
  const std::string serverMount = waitForPublished(dir_ / "server-ready");
  ASSERT_FALSE(serverMount.empty());
  // The victim's server passes through to the first server, which will not answer.
  Helper victim{spawnFuseHelper("victim", {serverMount, dir_ / "victim-ready", dir_ / "go"})};
  const std::string victimMount = waitForPublished(dir_ / "victim-ready");
  ASSERT_FALSE(victimMount.empty());
  kill(server.pid, SIGSTOP);
  int stopped;
  ASSERT_EQ(waitpid(server.pid, &stopped, WUNTRACED), server.pid);  // all its threads, not just the signal
  ASSERT_TRUE(WIFSTOPPED(stopped));
  writeFile(dir_ / "go", "");
  const bool stuck = eventually([&] { return threadsWaitingForFuse(victim.pid) >= 2; });
  if (!stuck && victim.reap())
    FAIL() << "the victim ended early, status " << victim.status << ", " << describe(waitsOf(victim.pid));
  ASSERT_TRUE(stuck) << "the victim's lookup and its server's pass-through never both waited; "
                     << describe(waitsOf(victim.pid));

  kill(victim.pid, SIGKILL);
  const bool died = victim.reap();
  if (!died) umount2(victimMount.c_str(), MNT_FORCE);  // release it by hand, so the run can end
  ASSERT_TRUE(died) << "the killed process stayed stuck on its own mount";
  EXPECT_TRUE(WIFSIGNALED(victim.status) && WTERMSIG(victim.status) == SIGKILL);
  EXPECT_TRUE(eventually([&] { return !isMountPoint(victimMount); })) << victimMount;

  kill(server.pid, SIGCONT);
  kill(server.pid, SIGTERM);
  ASSERT_TRUE(server.reap());
  EXPECT_TRUE(WIFEXITED(server.status) && WEXITSTATUS(server.status) == 0);
  EXPECT_FALSE(isMountPoint(serverMount));
}

}  // namespace
}  // namespace TestSupport
