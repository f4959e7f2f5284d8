// Identifiers of queue jobs, history entries and presets: the canonical upper-case text of a
// random UUID ("0F8FAD5B-D9CB-469F-A165-70867728950E"). Never fails; any thread.
#pragma once

#include <string>
#include <string_view>

namespace Quillmere {

std::string newIdentifier();

// An identifier in that form made from `seed` alone (a name-based UUID): the same seed gives the
// same identifier, on any thread and in any process.
std::string identifierFrom(std::string_view seed);

// Whether a text is an identifier in that form (hex digits 0-9 and A-F only). Such a text can
// name a folder and a line of a file as it is.
bool isCanonicalIdentifier(std::string_view text);

}  // namespace Quillmere
