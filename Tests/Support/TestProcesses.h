// Processes for tests, without Qt: running a program to its end, waiting for a started one to
// end, and running one test again inside a private mount namespace (unshare --mount
// --propagation private), where it may mount freely: its mounts vanish with the namespace.
// Needs root (as here and in CI); elsewhere the test is skipped with the reason. Test thread only.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace TestSupport {

// Starts `arguments` (the first is the program, looked up in PATH) with this environment and
// `extraEnvironment` added; with captureOutput its standard output and error go to a pipe that
// finish() reads. A pid of -1 when it could not be started.
struct Started {
  pid_t pid = -1;
  int outputFd = -1;
};
Started start(const std::vector<std::string>& arguments, const std::vector<std::string>& extraEnvironment = {},
              bool captureOutput = false);

// Waits for a started process (at most `seconds`, then kills it); its exit status, or -1 when
// it did not exit normally. Reads the captured output into *output.
int finish(Started process, int seconds = 300, std::string* output = nullptr);

int runProgram(const std::vector<std::string>& arguments, std::string* output = nullptr);

struct NamespaceRun {
  bool inChild = false;             // this process is the re-run: go on with the test
  std::optional<std::string> skip;  // why the test cannot run here
};

// In the parent: runs the current test again in a child inside a new namespace and reports the
// child's failures as its own. In the child: tells it to go on.
NamespaceRun privateMountNamespace();

}  // namespace TestSupport

// The first statement of a test that mounts: the rest of the test body runs only in the child.
#define RUN_IN_PRIVATE_MOUNT_NAMESPACE()                       \
  do {                                                         \
    auto namespaceRun = TestSupport::privateMountNamespace();  \
    if (namespaceRun.skip) GTEST_SKIP() << *namespaceRun.skip; \
    if (!namespaceRun.inChild) return;                         \
  } while (false)
