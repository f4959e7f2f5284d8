// Random (version 4) UUIDs in their 36-character upper-case text form.
// Any thread.
#pragma once

#include <string>
#include <string_view>

namespace StorrowCore {

// A new random UUID, for example "1F0C7A52-6B1E-4E0E-9C58-3D4A0B2B9F11".
// Throws StorrowError::io when the system's random source fails.
std::string newUuidText();

// True for a 36-character UUID text (either letter case).
bool isUuidText(std::string_view text);

}  // namespace StorrowCore
