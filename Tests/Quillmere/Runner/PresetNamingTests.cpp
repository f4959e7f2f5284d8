// The name rule of saving a preset: white space and line breaks (the ideographic space
// included) are trimmed, a blank name is refused, and an existing name is updated in place.
#include <gtest/gtest.h>

#include "Runner/PresetNaming.h"

using namespace Quillmere;

namespace {

TEST(PresetNaming, TrimsWhiteSpaceOfEveryKindAndRefusesWhatIsLeftEmpty) {
  struct Case {
    const char* typed;
    std::optional<std::string> stored;
  };
  const Case cases[] = {
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"\u3000\u3000", std::nullopt},               // ideographic spaces only
      {" \t\n\r\u00A0\u2028\u3000", std::nullopt},  // tab, line breaks, no-break and line separators
      {"航拍双盘归档", "航拍双盘归档"},
      {"  航拍 双盘\t\n", "航拍 双盘"},  // inner white space stays
      {"\u3000婚礼\u3000", "婚礼"},
      {"\u200B", "\u200B"},  // a zero-width space is not white space
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(storedPresetName(c.typed), c.stored);
  }
}

TEST(PresetNaming, SavingUnderAnExistingNameUpdatesThatPresetInPlace) {
  int made = 0;
  auto newID = [&] { return "ID-" + std::to_string(++made); };
  SavedSettings first;
  first.project = "一";
  SavedSettings second;
  second.project = "二";

  std::vector<WorkflowPreset> presets;
  EXPECT_EQ(storePreset(presets, " 航拍 ", first, newID), PresetSave::appended);
  EXPECT_EQ(storePreset(presets, "婚礼", first, newID), PresetSave::appended);
  EXPECT_EQ(storePreset(presets, "\u3000航拍\n", second, newID), PresetSave::updated);
  ASSERT_EQ(presets.size(), 2u);
  EXPECT_EQ(presets[0].id, "ID-1");
  EXPECT_EQ(presets[0].name, "航拍");
  EXPECT_EQ(presets[0].settings.project, "二");
  EXPECT_EQ(presets[1].settings.project, "一");

  // Letter case makes another name; a blank one changes nothing.
  EXPECT_EQ(storePreset(presets, "Drone", first, newID), PresetSave::appended);
  EXPECT_EQ(storePreset(presets, "drone", first, newID), PresetSave::appended);
  auto before = presets;
  EXPECT_EQ(storePreset(presets, "\u3000", second, newID), PresetSave::refused);
  EXPECT_EQ(presets, before);
  EXPECT_EQ(made, 4);
}

}  // namespace
