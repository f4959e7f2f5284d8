// The palette's nine roles in both appearances, the stored choice and how it resolves
// against the desktop's scheme, and the palette handed to the application's widgets.
#include <QApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "ModelFakes.h"
#include "Views/Theme/Theme.h"
#include "Views/Theme/ThemePalette.h"

using namespace Quillmere;

namespace {

// The exact values of each role, in role order, under the name QML reads it by.
struct RoleCase {
  // Looked up by text through QObject::property, so a misspelling compiles and only shows at run
  // time as an invalid QVariant, which the test asserts against.
  const char* property;
  const char* name;
  // Components run from 0 to 1, not 0 to 255. The dark value comes first in each row.
  ThemeRgb dark;
  ThemeRgb light;
};

// A row's position is its meaning: the test casts the index to ThemeRole, so a role added in the
// middle of the enum needs its row at the same place here.
const RoleCase roleCases[] = {
    {"background", "StorrowBackground", {0.09, 0.22, 0.169}, {0.965, 0.97, 0.965}},
    {"sidebar", "StorrowSidebar", {0.11, 0.259, 0.196}, {0.925, 0.943, 0.933}},
    {"panel", "StorrowPanel", {0.137, 0.302, 0.231}, {1, 1, 1}},
    {"raised", "StorrowRaised", {0.176, 0.376, 0.294}, {0.9, 0.922, 0.91}},
    {"line", "StorrowLine", {0.235, 0.416, 0.333}, {0.815, 0.842, 0.825}},
    {"accent", "StorrowAccent", {0.725, 0.847, 0.667}, {0.145, 0.38, 0.255}},
    {"muted", "StorrowMuted", {0.651, 0.78, 0.718}, {0.365, 0.41, 0.39}},
    {"text", "StorrowText", {0.929, 0.965, 0.937}, {0.145, 0.153, 0.145}},
    {"onAccent", "StorrowOnAccent", {0.09, 0.22, 0.169}, {1, 1, 1}},
};

// QColor keeps 16 bits a component: the decimals survive far better than 8-bit rounding.
void expectColor(const QColor& color, const ThemeRgb& rgb, const char* name) {
  // One 16-bit step, about 0.0000153, plus a little for float rounding. A trip through 8 bits
  // would fail: 0.09 becomes 23/255, about 0.0902, which is off by roughly 0.0002.
  constexpr double tolerance = 1.0 / 65535 + 1e-7;
  EXPECT_NEAR(color.redF(), rgb.red, tolerance) << name;
  EXPECT_NEAR(color.greenF(), rgb.green, tolerance) << name;
  EXPECT_NEAR(color.blueF(), rgb.blue, tolerance) << name;
  EXPECT_EQ(color.alphaF(), 1.0) << name;
}

// Read through the window's own properties, so a property bound to the wrong role fails too.
TEST(ThemePalette, EveryRoleHasItsExactLightAndDarkValues) {
  // Both tables are read with the same index below, so a difference in length would leave a role
  // unchecked or read past the end.
  ASSERT_EQ(std::size(roleCases), themeRoles().size());
  for (bool dark : {false, true}) {
    ModelTesting::FakeUserDefaults defaults;
    // Stored before the Theme is built, so this goes by way of the saved choice and not through
    // setAppearance.
    defaults.setString(appAppearanceKey, dark ? "dark" : "light");
    Theme theme(defaults);
    ASSERT_EQ(theme.dark(), dark);
    for (std::size_t i = 0; i < std::size(roleCases); ++i) {
      const RoleCase& expected = roleCases[i];
      const auto role = static_cast<ThemeRole>(i);
      EXPECT_EQ(themeRoles()[i].role, role);
      EXPECT_STREQ(themeRoles()[i].name, expected.name);
      QVariant shown = theme.property(expected.property);
      ASSERT_TRUE(shown.isValid()) << expected.property;
      expectColor(shown.value<QColor>(), dark ? expected.dark : expected.light, expected.name);
      // Compared exactly, without the tolerance, since the property and themeColor should yield
      // the very same QColor.
      EXPECT_EQ(themeColor(role, dark), shown.value<QColor>()) << expected.name;
    }
  }
  // In dark, text on the accent takes the window background's colour; both rows above hold 0.09,
  // 0.22, 0.169. In light the two differ.
  EXPECT_EQ(themeColor(ThemeRole::onAccent, true), themeColor(ThemeRole::background, true));
}

TEST(ThemePalette, AppearanceTextsMatchExactly) {
  struct Case {
    const char* text;
    std::optional<AppAppearance> expected;
  } cases[] = {
      {"system", AppAppearance::system},
      {"light", AppAppearance::light},
      {"dark", AppAppearance::dark},
      {"Dark", std::nullopt},
      {"DARK", std::nullopt},
      {" dark", std::nullopt},
      {"", std::nullopt},
      {"auto", std::nullopt},
  };
  // Matching is exact: another case, a leading space or an empty text gives nullopt and is not
  // corrected to a near match.
  for (const auto& c : cases) EXPECT_EQ(appAppearanceFromRaw(c.text), c.expected) << c.text;
  EXPECT_STREQ(label(AppAppearance::system), "跟随系统");
  EXPECT_STREQ(label(AppAppearance::light), "浅色");
  EXPECT_STREQ(label(AppAppearance::dark), "深色");
}

// An explicit light or dark wins over the desktop. Anything else follows the desktop, with an
// unknown scheme counting as light. "Dark" is not a recognised text, so it ends up dark beside a
// dark desktop and light beside a light one.
TEST(ThemePalette, StoredChoiceAndDesktopSchemeResolveTheAppearance) {
  struct Case {
    const char* stored;
    SystemScheme desktop;
    bool dark;
  } cases[] = {
      {"light", SystemScheme::dark, false},
      {"dark", SystemScheme::light, true},
      {"dark", SystemScheme::unknown, true},
      {"system", SystemScheme::dark, true},
      {"system", SystemScheme::light, false},
      {"system", SystemScheme::unknown, false},
      {"Dark", SystemScheme::dark, true},
      {"Dark", SystemScheme::light, false},
      {"\x01garbage", SystemScheme::unknown, false},
  };
  for (const auto& c : cases) EXPECT_EQ(resolvesDark(c.stored, c.desktop), c.dark) << c.stored;
}

TEST(Theme, ChoosingAnAppearanceStoresItAndRecoloursAtOnce) {
  ModelTesting::FakeUserDefaults defaults;
  Theme theme(defaults);
  // With nothing stored and no scheme set, the choice reads as system and resolves to light.
  EXPECT_EQ(theme.appearanceChoice(), "system");
  EXPECT_FALSE(theme.dark());
  EXPECT_EQ(theme.caution(), QColor(255, 149, 0));
  // Attached before the first change, so the count of 1 below belongs to setAppearance("dark")
  // alone.
  QSignalSpy recoloured(&theme, &Theme::paletteChanged);

  theme.setAppearance("dark");
  EXPECT_EQ(defaults.stringValue(appAppearanceKey), "dark");
  EXPECT_TRUE(theme.dark());
  EXPECT_EQ(recoloured.count(), 1);
  EXPECT_EQ(theme.accent(), themeColor(ThemeRole::accent, true));
  EXPECT_EQ(theme.caution(), QColor(255, 159, 10));

  theme.setAppearance("system");
  // Going back to system writes that word to the store; the entry is not removed.
  EXPECT_EQ(defaults.stringValue(appAppearanceKey), "system");
  EXPECT_FALSE(theme.dark());
  // With system chosen, a change of desktop scheme is enough to switch the colours, without
  // another setAppearance.
  theme.setSystemScheme(SystemScheme::dark);
  EXPECT_TRUE(theme.dark());

  // A damaged stored value follows the desktop and shows as "跟随系统".
  defaults.setString(appAppearanceKey, "nonsense");
  // A second Theme over the same store, to see how the damaged text is read at a fresh start.
  Theme reread(defaults);
  EXPECT_EQ(reread.appearanceChoice(), "system");
  reread.setSystemScheme(SystemScheme::dark);
  EXPECT_TRUE(reread.dark());
}

// The presenters name colours by role; orange is the platform's warning orange of each appearance.
TEST(Theme, RoleNamesGiveTheirColoursInBothAppearances) {
  ModelTesting::FakeUserDefaults defaults;
  Theme theme(defaults);
  // The same Theme goes through both appearances, so a colour kept from the light pass would fail
  // in the dark one.
  for (bool dark : {false, true}) {
    theme.setAppearance(dark ? "dark" : "light");
    struct Case {
      const char* name;
      QColor expected;
    } cases[] = {{"accent", themeColor(ThemeRole::accent, dark)},
                 {"muted", themeColor(ThemeRole::muted, dark)},
                 {"text", themeColor(ThemeRole::text, dark)},
                 {"orange", dark ? QColor(0xff, 0x9f, 0x0a) : QColor(0xff, 0x95, 0x00)},
                 {"unknown", themeColor(ThemeRole::text, dark)},
                 {"", themeColor(ThemeRole::text, dark)}};
    // The last two cases fix the fallback: an unknown or empty role name gives the text colour,
    // not an invalid one.
    for (const auto& c : cases) EXPECT_EQ(theme.roleColor(c.name), c.expected) << c.name << " dark " << dark;
    EXPECT_EQ(theme.caution(), theme.roleColor("orange"));
  }
}

TEST(Theme, PaletteGivesWidgetsTheRoles) {
  ModelTesting::FakeUserDefaults defaults;
  defaults.setString(appAppearanceKey, "dark");
  Theme theme(defaults);
  QPalette palette = theme.palette();
  EXPECT_EQ(palette.color(QPalette::Window), theme.background());
  EXPECT_EQ(palette.color(QPalette::WindowText), theme.text());
  // Highlight and HighlightedText are checked as a pair, accent with onAccent, because selected
  // text is drawn on the highlight colour.
  EXPECT_EQ(palette.color(QPalette::Highlight), theme.accent());
  EXPECT_EQ(palette.color(QPalette::HighlightedText), theme.onAccent());
  // Base is the background of entry fields and lists; it takes the panel role, which differs from
  // the window's background.
  EXPECT_EQ(palette.color(QPalette::Base), theme.panel());
}

}  // namespace
