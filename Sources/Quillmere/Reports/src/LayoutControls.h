// Characters that change how a shown line is laid out without being seen: the controls that
// end a line or a paragraph for a text viewer or for the PDF's typesetter (U+000B, U+000C,
// U+0085, U+2028, U+2029, the rest of C0 and C1 and DEL) and the bidirectional controls and
// marks that reorder the characters around them (U+061C, U+200E, U+200F, U+202A-U+202E,
// U+2066-U+2069). A name holding one must be shown with it written out, or it can pose as
// another line or read backwards. Tab, line feed and carriage return are left to the callers,
// which have their own forms for them. Pure; any thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Quillmere {

struct LayoutControl {
  char32_t codePoint = 0;
  std::size_t length = 0;  // bytes of its UTF-8 form
};

// The layout control whose UTF-8 form starts at text[at], if any.
std::optional<LayoutControl> layoutControlAt(std::string_view text, std::size_t at);

// A code point below U+10000 as four upper-case hexadecimal digits ("2028"), for the written
// out forms.
std::string fourHexDigits(char32_t codePoint);

}  // namespace Quillmere
