/*
 * Holds the dark and light values of each colour role and decides which of the two applies. The
 * stored text goes through appAppearanceFromRaw into resolvesDark, which weighs it against the
 * desktop's scheme; the resulting flag is what themeColor takes to pick a column. The only state
 * is a constant table built on first use.
 */
#include "Views/Theme/ThemePalette.h"

#include "Views/Theme/ThemeTexts.h"

namespace Quillmere {

const std::array<ThemeRoleValues, 9>& themeRoles() {
  // Each row gives the dark components before the light ones, and the rows must stay in the order
  // of ThemeRole.
  static const std::array<ThemeRoleValues, 9> roles{{
      {ThemeRole::background, "StorrowBackground", {0.09, 0.22, 0.169}, {0.965, 0.97, 0.965}},
      {ThemeRole::sidebar, "StorrowSidebar", {0.11, 0.259, 0.196}, {0.925, 0.943, 0.933}},
      {ThemeRole::panel, "StorrowPanel", {0.137, 0.302, 0.231}, {1, 1, 1}},
      {ThemeRole::raised, "StorrowRaised", {0.176, 0.376, 0.294}, {0.9, 0.922, 0.91}},
      {ThemeRole::line, "StorrowLine", {0.235, 0.416, 0.333}, {0.815, 0.842, 0.825}},
      {ThemeRole::accent, "StorrowAccent", {0.725, 0.847, 0.667}, {0.145, 0.38, 0.255}},
      {ThemeRole::muted, "StorrowMuted", {0.651, 0.78, 0.718}, {0.365, 0.41, 0.39}},
      {ThemeRole::text, "StorrowText", {0.929, 0.965, 0.937}, {0.145, 0.153, 0.145}},
      {ThemeRole::onAccent, "StorrowOnAccent", {0.09, 0.22, 0.169}, {1, 1, 1}},
  }};
  return roles;
}

QColor themeColor(ThemeRole role, bool dark) {
  // The enum value is the row index and the row's own role is not compared, so reordering either
  // list alone gives wrong colours: text is 7 and reads the eighth row.
  const auto& values = themeRoles()[static_cast<std::size_t>(role)];
  const ThemeRgb& rgb = dark ? values.dark : values.light;
  return QColor::fromRgbF(float(rgb.red), float(rgb.green), float(rgb.blue), 1.0f);
}

const char* rawValue(AppAppearance appearance) {
  switch (appearance) {
    case AppAppearance::light: return "light";
    case AppAppearance::dark: return "dark";
    case AppAppearance::system: break;
  }
  return "system";
}

const char* label(AppAppearance appearance) {
  switch (appearance) {
    case AppAppearance::light: return ThemeTexts::appearanceLight;
    case AppAppearance::dark: return ThemeTexts::appearanceDark;
    case AppAppearance::system: break;
  }
  return ThemeTexts::appearanceSystem;
}

std::optional<AppAppearance> appAppearanceFromRaw(std::string_view text) {
  // Compares with rawValue, so reading and writing share one spelling.
  for (AppAppearance appearance : allAppearances)
    if (text == rawValue(appearance)) return appearance;
  return std::nullopt;
}

bool resolvesDark(std::string_view storedAppearance, SystemScheme system) {
  // "Dark" matches no raw value and counts as system, so it gives true only when the desktop
  // reports dark.
  switch (appAppearanceFromRaw(storedAppearance).value_or(AppAppearance::system)) {
    case AppAppearance::light: return false;
    case AppAppearance::dark: return true;
    case AppAppearance::system: break;
  }
  return system == SystemScheme::dark;
}

}  // namespace Quillmere
