// Keeps FUSE mounts of test processes from outliving them. A test process that dies while one of
// its threads waits for its own server's reply can never finish dying (the kernel waits for the
// reply, the server threads are gone), and a process that crashes leaves a dead mount behind.
// Call from any thread; each function does its work once per process.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace TestSupport {

// Our mounts show in the mount table as type "fuse.tarnwick-fuse", with the source
// "tarnwick-fuse:<pid>" naming the process that serves them.
inline constexpr std::string_view kFuseSubtype = "tarnwick-fuse";
std::string fuseSourceOfThisProcess();

// Detaches whatever is mounted at `mountPoint` (as root directly, otherwise with fusermount3 -u -z).
// Returns whether nothing is mounted there afterwards.
bool detachMount(const std::filesystem::path& mountPoint) noexcept;

// Detaches mounts left by test processes that no longer exist.
void detachFuseMountsOfDeadProcesses() noexcept;

// Starts a small watcher outside this process tree that, once this process is gone or being
// killed, aborts its FUSE connections (so that a thread stuck waiting is released) and detaches
// its mounts. Aborting takes root; without it the mounts are only detached.
void watchFuseMountsOfThisProcess() noexcept;

}  // namespace TestSupport
