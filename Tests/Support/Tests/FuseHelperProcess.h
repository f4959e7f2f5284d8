// Roles the test program plays in child processes, for tests about what happens to a mount when
// its test process dies. The program's main() runs a role when asked for one in its environment.
// Single-threaded use: spawn, then wait for the child.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace TestSupport {

inline constexpr const char* kFuseRoleVariable = "TARNWICK_FUSE_HELPER_ROLE";

// Runs the role named in the environment and returns its exit code, or -1 when none is asked for.
int runFuseHelperRole(int argc, char** argv);

// Starts this test program in `role` with `arguments`; returns its pid. Throws std::runtime_error.
pid_t spawnFuseHelper(const std::string& role, const std::vector<std::string>& arguments);

}  // namespace TestSupport
