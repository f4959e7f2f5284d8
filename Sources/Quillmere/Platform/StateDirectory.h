// Where the state folder lives on Linux: "Pellamore" in the user's data folder
// ($XDG_DATA_HOME, by default ~/.local/share). Main thread.
#pragma once

#include <filesystem>
#include <optional>

namespace Quillmere {

// Nothing when the system names no user data folder.
std::optional<std::filesystem::path> defaultStateDirectory();

}  // namespace Quillmere
