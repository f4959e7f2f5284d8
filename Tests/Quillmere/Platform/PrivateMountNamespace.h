// Runs one test again in a private mount namespace (unshare --mount --propagation private),
// so that it may mount and unmount freely without touching the machine's mounts: they all go
// when the namespace's last process ends. Needs root (as here and in CI); elsewhere the test
// is skipped with the reason. Main thread.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <vector>
#include <string>

namespace PlatformTesting {

struct NamespaceRun {
  bool inChild = false;              // this process is the re-run: go on with the test
  std::optional<std::string> skip;   // why the test cannot run here
};

// In the parent: runs the current test in a child inside a new namespace and reports the
// child's failures as its own. In the child: tells it to go on.
NamespaceRun privateMountNamespace();

// Runs a program and waits for it; its exit status, -1 when it could not be started.
int runProgram(const std::string& program, const std::vector<std::string>& arguments, std::string* output = nullptr);

}  // namespace PlatformTesting

// The first statement of a test that mounts: the rest of the test body runs only in the child.
#define RUN_IN_PRIVATE_MOUNT_NAMESPACE()                              \
  do {                                                                \
    auto namespaceRun = PlatformTesting::privateMountNamespace();     \
    if (namespaceRun.skip) GTEST_SKIP() << *namespaceRun.skip;        \
    if (!namespaceRun.inChild) return;                                \
  } while (false)
