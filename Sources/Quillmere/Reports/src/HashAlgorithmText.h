// How the report set reads a row's algorithm name: compared lower-cased (ASCII), and shown
// upper-cased in the text report and the tagged manifest lines. Pure functions; any thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Quillmere {

std::string asciiLowercase(std::string_view text);
std::string asciiUppercase(std::string_view text);

// Length of the digest text of a hash mode named in any letter case: sha256 64, md5 32,
// xxh64 16, blake3 64. No value for "quick" and any other name.
std::optional<std::size_t> digestTextLength(std::string_view algorithm);

}  // namespace Quillmere
