// User defaults in a QSettings file: values survive a new store, unwritten keys read as absent.
#include <gtest/gtest.h>

#include "Platform/SettingsUserDefaults.h"
#include "TempDir.h"

using Quillmere::SettingsUserDefaults;

namespace {

// A first store writes a flag and two texts and is destroyed with the inner block, so the second
// store on the same path has to take its answers from the file.
TEST(SettingsUserDefaults, StoresFlagsAndTextsAcrossInstances) {
  TestSupport::TempDir dir;
  {
    SettingsUserDefaults defaults(dir / "pellamore.conf");
    EXPECT_FALSE(defaults.boolValue("completionSoundEnabled"));
    EXPECT_FALSE(defaults.stringValue("completionSoundName"));
    defaults.setBool("completionSoundEnabled", false);
    defaults.setString("completionSoundName", "Ping");
    defaults.setString("appAppearance", "深色");
  }
  SettingsUserDefaults reopened(dir / "pellamore.conf");
  // Comparing with false, not testing for truth, tells a stored false from a key without a value.
  EXPECT_EQ(reopened.boolValue("completionSoundEnabled"), false);
  EXPECT_EQ(reopened.stringValue("completionSoundName"), "Ping");
  EXPECT_EQ(reopened.stringValue("appAppearance"), "深色");
  EXPECT_FALSE(reopened.boolValue("warningSoundEnabled"));
}

}  // namespace
