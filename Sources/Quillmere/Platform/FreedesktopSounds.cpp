#include "Platform/FreedesktopSounds.h"

#include <array>
#include <utility>

namespace Quillmere {

std::optional<std::string> freedesktopSoundFor(std::string_view storedName) {
  // Completion sounds are bright and short, warning sounds low or alarming, as their names say.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> sounds{{
      {"Glass", "complete"},
      {"Ping", "message-new-instant"},
      {"Hero", "service-login"},
      {"Basso", "dialog-error"},
      {"Sosumi", "dialog-warning"},
      {"Submarine", "suspend-error"},
  }};
  for (const auto& [name, event] : sounds)
    if (name == storedName) return std::string(event);
  return std::nullopt;
}

}  // namespace Quillmere
