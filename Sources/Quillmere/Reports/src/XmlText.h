// What verified.mhl may hold: text XML 1.0 carries and reads back unchanged, and the five
// entities. Pure functions; any thread.
#pragma once

#include <string>
#include <string_view>

namespace Quillmere {

// True when `text` is well-formed UTF-8 and every character is one XML 1.0 can carry and read
// back unchanged: tab, line feed, U+0020-U+D7FF, U+E000-U+FFFD, U+10000-U+10FFFF. A carriage
// return is refused too: XML readers turn it into a line feed, so the text would come back
// different.
bool xmlCanCarry(std::string_view text);

// "&", "<", ">", the double quote and the apostrophe as the five XML entities, in that order;
// the layout controls from DEL up (LayoutControls.h) as hexadecimal character references
// ("&#x2028;").
std::string xmlEscaped(std::string_view text);

}  // namespace Quillmere
