// Reading a whole file whose path comes from outside the program (a report path stored in
// history.json, a cache file): opened without following a link and without waiting on a
// FIFO, accepted only as a regular file of bounded size. Any thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace Quillmere {

// The file's bytes; none when it cannot be opened or read, is not a regular file or holds
// more than `maxBytes`. Never throws.
std::optional<std::string> readRegularFile(const std::filesystem::path& path, std::uint64_t maxBytes) noexcept;

}  // namespace Quillmere
