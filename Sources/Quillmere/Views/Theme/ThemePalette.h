// The nine colour roles of the window in their light and dark values, the stored appearance
// choice and how the choice and the desktop's colour scheme decide between the two. Pure;
// any thread.
#pragma once

#include <QColor>

#include <array>
#include <optional>
#include <string_view>

#include "Model/SystemScheme.h"

namespace Quillmere {

enum class ThemeRole { background, sidebar, panel, raised, line, accent, muted, text, onAccent };

struct ThemeRgb {
  double red;
  double green;
  double blue;
};

struct ThemeRoleValues {
  ThemeRole role;
  const char* name;
  ThemeRgb dark;
  ThemeRgb light;
};

// In role order.
const std::array<ThemeRoleValues, 9>& themeRoles();
// The role's colour, alpha 1, from the exact components (not rounded to 8 bits).
QColor themeColor(ThemeRole role, bool dark);

// The user's stored choice ("appAppearance").
enum class AppAppearance { system, light, dark };
inline constexpr const char* appAppearanceKey = "appAppearance";
inline constexpr std::array<AppAppearance, 3> allAppearances{AppAppearance::system, AppAppearance::light,
                                                             AppAppearance::dark};
const char* rawValue(AppAppearance appearance);
const char* label(AppAppearance appearance);
// Matches the three raw values exactly (case-sensitive); any other text gives none.
std::optional<AppAppearance> appAppearanceFromRaw(std::string_view text);

// "light" and "dark" decide alone; "system" and any other (or damaged) text follow the
// desktop, which is light unless it says dark.
bool resolvesDark(std::string_view storedAppearance, SystemScheme system);

}  // namespace Quillmere
