// The whole text of a small file the kernel writes (/proc's mount table, sysfs attributes).
// Such files report no size, so they are read to their end rather than by their length. Any
// thread.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Quillmere {

// None when the file cannot be opened or a read fails.
std::optional<std::string> readKernelTextFile(const std::filesystem::path& path);

}  // namespace Quillmere
