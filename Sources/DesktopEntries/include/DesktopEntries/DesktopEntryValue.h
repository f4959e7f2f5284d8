// Reading a desktop entry file: one key of its [Desktop Entry] group with the string escapes
// of the value undone. Pure; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace DesktopEntries {

// The value of `key` (no locale suffix) in the [Desktop Entry] group, with "\s", "\n", "\t",
// "\r" and "\\" undone (other escapes stay, for the Exec quoting to read); the first
// occurrence wins. None when the group or the key is missing.
std::optional<std::string> desktopEntryValue(std::string_view file, std::string_view key);

}  // namespace DesktopEntries
