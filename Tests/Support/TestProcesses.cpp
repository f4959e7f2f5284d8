/*
 * Runs child processes for tests and, built on that, runs the current test again inside a private
 * mount namespace. A started process is a pid and the read end of a pipe; finishing it takes over
 * both, drains the pipe while waiting, reaps the child and closes the pipe, so it is done once per
 * process. The rerun knows itself by an environment variable, and the parent judges it by its exit
 * status and its printed output.
 */
#include "TestProcesses.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>

extern char** environ;

namespace TestSupport {
namespace {

constexpr const char* kMarker = "TARNWICK_IN_PRIVATE_MOUNT_NAMESPACE";

// The pointers lead into `texts`, which must stay unchanged until the spawn call has returned.
std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> out;
  for (auto& text : texts) out.push_back(text.data());
  out.push_back(nullptr);
  return out;
}

}  // namespace

Started start(const std::vector<std::string>& arguments, const std::vector<std::string>& extraEnvironment,
              bool captureOutput) {
  std::vector<std::string> argv = arguments;
  std::vector<std::string> envp;
  for (char** e = environ; *e; ++e) envp.emplace_back(*e);
  envp.insert(envp.end(), extraEnvironment.begin(), extraEnvironment.end());
  auto argvPointers = pointers(argv);
  auto envPointers = pointers(envp);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  int pipeFds[2] = {-1, -1};
  if (captureOutput) {
    // Both ends close on exec, so the child keeps only the duplicates made below.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
  }
  pid_t pid = -1;
  int error = ::posix_spawnp(&pid, argv.front().c_str(), &actions, nullptr, argvPointers.data(), envPointers.data());
  posix_spawn_file_actions_destroy(&actions);
  // While the parent holds a write end, reading never reaches end of file.
  if (captureOutput) ::close(pipeFds[1]);
  if (error != 0) {
    if (captureOutput) ::close(pipeFds[0]);
    return {};
  }
  return Started{pid, captureOutput ? pipeFds[0] : -1};
}

int finish(Started process, int seconds, std::string* output) {
  if (process.pid < 0) return -1;
  // A pidfd turns readable when the process ends, so one poll can watch the end and the output
  // under one deadline.
  int pidFd = static_cast<int>(::syscall(SYS_pidfd_open, process.pid, 0));
  std::string text;
  auto readSome = [&] {
    char chunk[4096];
    ssize_t got = ::read(process.outputFd, chunk, sizeof chunk);
    if (got > 0) text.append(chunk, static_cast<std::size_t>(got));
    if (got == 0 || (got < 0 && errno != EINTR)) {
      ::close(process.outputFd);
      // poll ignores a negative descriptor, so the loop then watches the process alone.
      process.outputFd = -1;
    }
  };
  // Reads the output while waiting for the end, so that a full pipe cannot stall the child.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  bool exited = pidFd < 0;  // without a pidfd, the wait below blocks
  while (!exited) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd watched[2] = {{pidFd, POLLIN, 0}, {process.outputFd, POLLIN, 0}};
    int ready = ::poll(watched, 2, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    if (watched[1].revents != 0) readSome();
    exited = watched[0].revents != 0;
  }
  if (!exited && pidFd >= 0) ::kill(process.pid, SIGKILL);
  int status = 0;
  while (::waitpid(process.pid, &status, 0) < 0 && errno == EINTR) {
  }
  // What is left in the pipe; a detached grandchild may still hold it open, so only what is
  // there now.
  while (process.outputFd >= 0) {
    pollfd pending{process.outputFd, POLLIN, 0};
    if (::poll(&pending, 1, 0) <= 0) break;
    readSome();
  }
  if (process.outputFd >= 0) ::close(process.outputFd);
  if (pidFd >= 0) ::close(pidFd);
  if (output) *output = text;
  // A run past the deadline gives -1 even if the child ended normally just before the kill.
  return (exited || pidFd < 0) && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int runProgram(const std::vector<std::string>& arguments, std::string* output) {
  return finish(start(arguments, {}, true), 300, output);
}

NamespaceRun privateMountNamespace() {
  // Checked first, or the child would start a child of its own.
  if (std::getenv(kMarker)) return NamespaceRun{true, std::nullopt};
  if (::geteuid() != 0)
    return NamespaceRun{false, "mounting needs root; this test runs as uid " + std::to_string(::geteuid())};
  std::string why;
  // A trial run tells a system that refuses namespaces, which is a skip, from a failing test.
  if (runProgram({"unshare", "--mount", "--propagation", "private", "true"}, &why) != 0)
    return NamespaceRun{false, "cannot make a private mount namespace here (unshare): " + why};

  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
  auto self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::string output;
  int status = finish(
      start({"unshare", "--mount", "--propagation", "private", self, filter}, {std::string(kMarker) + "=1"}, true), 300,
      &output);
  if (output.find("[  SKIPPED ]") != std::string::npos && output.find("[  FAILED  ]") == std::string::npos) {
    auto at = output.find("Skipped\n");
    // 8 is the length of the search text with its line break; this cuts out the one line after it.
    std::string reason = at == std::string::npos ? output : output.substr(at + 8, output.find('\n', at + 8) - at - 8);
    return NamespaceRun{false, "in the private namespace: " + reason};
  }
  EXPECT_EQ(status, 0) << output;
  // A filter that matches no test can also exit with 0, so the pass line is required too.
  EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
  // Neither in the child nor skipped: the macro then returns from the parent's test body.
  return NamespaceRun{false, std::nullopt};
}

}  // namespace TestSupport
