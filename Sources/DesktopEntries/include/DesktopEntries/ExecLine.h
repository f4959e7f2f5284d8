// The Exec line of a desktop entry: split into the program and its arguments without a shell,
// and a program path quoted so that it reads back as one argument. Pure; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace DesktopEntries {

enum class FieldCodes {
  keep,    // "%U", "%f", ... stay in the arguments as written
  remove,  // they are taken out, and an argument that was nothing else goes with them
};

// The arguments of an Exec value (its string escapes already undone): split at unquoted spaces
// and tabs, double quotes and their "\"", "\`", "\$", "\\" escapes resolved, "%%" as "%".
// None for an unterminated quote or when no program is left to run.
std::optional<std::vector<std::string>> execArguments(std::string_view exec, FieldCodes fieldCodes);

// `program` as one argument of an Exec value, written as the desktop-entry rules want it:
// double-quoted with ", `, $ and \ escaped and "%" doubled, then the string escape of the
// value itself (each backslash doubled once more, a line feed, carriage return or tab written
// as "\n", "\r", "\t"): the result never breaks the entry's line.
std::string quotedExecProgram(std::string_view program);

}  // namespace DesktopEntries
