// Byte counts as the pages show them: decimal units in file style ("0 B", "512 字节",
// "3 KB", "1.5 MB", "31.91 GB"). Pure; any thread.
#pragma once

#include <cstdint>
#include <string>

namespace Quillmere {

std::string byteCountText(std::int64_t bytes);

}  // namespace Quillmere
