// Path texts of files inside a scanned source: the source root joined with a "/"-separated
// relative path, and the last component of a path. Pure; any thread.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace StorrowCore::engine {

// sourceRoot + "/" + relativePath; for the root folder "/" just "/" + relativePath.
std::string sourceFilePath(const std::filesystem::path& sourceRoot, std::string_view relativePath);
// The text after the last "/" (the whole text when there is none; empty for "/").
std::string_view lastComponent(std::string_view path);

}  // namespace StorrowCore::engine
