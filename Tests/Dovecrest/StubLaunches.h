// Reads what the stub application recorded about its starts. Any thread.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace DovecrestTesting {

// The stub program built with the tests.
std::filesystem::path stubApplication();

// Copies the stub to `to` (an executable file); its records go to "<to>.launches".
void installStub(const std::filesystem::path& to);

// One map per start ("argc", "arg0", "sid", "ppid", "fds", "stdin"), in the order they wrote.
std::vector<std::map<std::string, std::string>> stubLaunches(const std::filesystem::path& stub);

// Waits until the stub recorded at least `count` starts; false when that took unreasonably
// long (the deadline only keeps a broken watcher from hanging the run).
bool waitForStubLaunches(const std::filesystem::path& stub, std::size_t count);

}  // namespace DovecrestTesting
