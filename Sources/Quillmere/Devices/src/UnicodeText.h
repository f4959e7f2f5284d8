// The Unicode text operations of device recognition, done the same on every machine whatever
// the user's locale: trimming, case mapping and cutting to user-perceived characters.
// Pure; any thread. Input is UTF-8; ill-formed bytes come out as U+FFFD.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Quillmere::devices {

// Without white space and line breaks at either end: every space separator (U+0020, U+00A0,
// U+3000, ...), line and paragraph separator, tab, U+000A to U+000D and U+0085.
std::string trimmedWhitespaceAndNewlines(std::string_view text);
// Without space separators and tabs at either end.
std::string trimmedSpacesAndTabs(std::string_view text);
// Full Unicode case mapping of the root locale (so "ß" becomes "SS" and "i" never "İ").
std::string upperCased(std::string_view text);
std::string lowerCased(std::string_view text);
// The first `count` grapheme clusters (what a user sees as one character each).
std::string firstCharacters(std::string_view text, std::size_t count);

}  // namespace Quillmere::devices
