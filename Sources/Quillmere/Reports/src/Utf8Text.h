// UTF-8 checks for text that leaves the report writer in formats stricter than a byte string:
// XML 1.0 (verified.mhl) and the PDF's text layout. Pure functions; any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Quillmere {

// True when `text` is well-formed UTF-8 and every character is one XML 1.0 can carry and read
// back unchanged: tab, line feed, U+0020-U+D7FF, U+E000-U+FFFD, U+10000-U+10FFFF. A carriage
// return is refused too: XML readers turn it into a line feed, so the text would come back
// different.
bool xmlCanCarry(std::string_view text);

// `text` with every byte that is not part of well-formed UTF-8 replaced by U+FFFD.
std::string validUtf8(std::string_view text);

// The length in bytes of the first `count` characters of well-formed UTF-8 `text` (all of it
// when shorter).
std::size_t utf8PrefixLength(std::string_view text, std::size_t count);

}  // namespace Quillmere
