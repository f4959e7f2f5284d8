// Starts a program as a process of its own: by its absolute path (execve, no shell, no search
// of PATH), with no arguments but its name, this process's environment, standard input from
// /dev/null, no other descriptor than the three standard ones, in a new session, and not as
// a child of this process (the intermediate process ends at once), so the program outlives
// the watcher and leaves no zombie. Any thread.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Dovecrest {

// None once the program runs (its exec succeeded); otherwise the failure as
// "path：system text".
std::optional<std::string> startDetached(const std::filesystem::path& program);

}  // namespace Dovecrest
