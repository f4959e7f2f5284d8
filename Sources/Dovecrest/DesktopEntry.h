// Just enough of the freedesktop desktop-entry format to read which program an application's
// desktop file starts: a key of the [Desktop Entry] group with its string escapes undone, and
// an Exec value split into its arguments. Pure; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Dovecrest {

// The value of `key` (no locale suffix) in the [Desktop Entry] group, with "\s", "\n", "\t",
// "\r" and "\\" undone; the first occurrence wins. None when the group or the key is missing.
std::optional<std::string> desktopEntryValue(std::string_view file, std::string_view key);

// The arguments of an Exec value: separated by spaces, double-quoted ones with "\"", "\`",
// "\$" and "\\" undone, "%%" as "%". None for an unterminated quote or an empty command.
std::optional<std::vector<std::string>> execArguments(std::string_view exec);

}  // namespace Dovecrest
