// File URLs, the form in which paths are stored in JSON: "file://" followed by the
// percent-encoded absolute path. Every byte outside the unreserved set and "/" is encoded,
// so any path byte sequence (even one that is not UTF-8) survives a round trip.
// Pure functions; any thread.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace StorrowCore {

// "file:///Volumes/A%20B/"; a trailing "/" is added when isDirectory is true. Only what
// pathFromFileUrl reads back is written: a path that is not absolute or holds a NUL throws
// StorrowError::unsafePath of the path.
std::string fileUrlText(const std::filesystem::path& path, bool isDirectory = false);

// The path of a "file://" URL text (an empty host or "localhost"), percent escapes
// decoded, trailing "/" removed (except for the root). No value when the text is not a
// file URL, its path is empty or relative, or an escape is malformed.
std::optional<std::filesystem::path> pathFromFileUrl(std::string_view text);

// The path without trailing "/" (the root stays "/"). Paths in memory never end in "/".
std::filesystem::path withoutTrailingSlash(const std::filesystem::path& path);

}  // namespace StorrowCore
