// The stored sound names map to sounds the freedesktop theme really has on this machine.
#include <gtest/gtest.h>

#include <filesystem>

#include "Platform/CanberraSoundPlayer.h"
#include "Platform/FreedesktopSounds.h"

using namespace Quillmere;

namespace {

bool themeHas(const std::string& event) {
  return std::filesystem::exists("/usr/share/sounds/freedesktop/stereo/" + event + ".oga");
}

TEST(FreedesktopSounds, EveryNameTheSettingsOfferHasASoundOfTheTheme) {
  for (const char* name : {"Glass", "Ping", "Hero", "Basso", "Sosumi", "Submarine"}) {
    auto event = freedesktopSoundFor(name);
    ASSERT_TRUE(event) << name;
    EXPECT_TRUE(themeHas(*event)) << name << " -> " << *event;
  }
  EXPECT_TRUE(themeHas(kFreedesktopBeep));
  // Completion and warning sounds differ.
  EXPECT_NE(freedesktopSoundFor("Glass"), freedesktopSoundFor("Basso"));
}

TEST(FreedesktopSounds, ANameWithoutASoundHasNone) {
  for (const char* name : {"Frog", "glass", "", "Glass "}) EXPECT_FALSE(freedesktopSoundFor(name)) << name;
  CanberraSoundPlayer player;
  EXPECT_FALSE(player.play("Frog"));  // the caller then beeps
}

}  // namespace
