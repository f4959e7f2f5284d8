// Every user-visible text of the theme: the three appearance choices, byte for byte.
// Constants only; any thread.
#pragma once

namespace Quillmere::ThemeTexts {

inline constexpr const char* appearanceSystem = "跟随系统";
inline constexpr const char* appearanceLight = "浅色";
inline constexpr const char* appearanceDark = "深色";

}  // namespace Quillmere::ThemeTexts
