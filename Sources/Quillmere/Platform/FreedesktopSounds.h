// The stored sound names of the settings page ("Glass", "Basso", ...) and the sounds of the
// freedesktop sound theme that stand for them on Linux. Pure; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Quillmere {

// The theme's event id for a stored name; nothing for a name without a sound.
std::optional<std::string> freedesktopSoundFor(std::string_view storedName);

// The event id of the alert sound.
inline constexpr const char* kFreedesktopBeep = "bell";

}  // namespace Quillmere
