// The settings page's preferences with their defaults, the sound previews and the
// card-launch switch over a login item that answers as told.
#include <gtest/gtest.h>

#include "Views/Shell/Preferences.h"
#include "WindowHarness.h"

using namespace Quillmere;
using LoginStatus = LoginItem::Status;

namespace {

TEST(Preferences, FreshDefaultsAndStoredChoices) {
  ViewsTesting::WindowHarness harness;
  auto& preferences = harness.presenters->preferences();
  EXPECT_TRUE(preferences.completionSoundEnabled());
  EXPECT_TRUE(preferences.warningSoundEnabled());
  EXPECT_EQ(preferences.completionSoundName(), "Glass");
  EXPECT_EQ(preferences.warningSoundName(), "Basso");
  EXPECT_EQ(preferences.completionSounds(), QStringList({"Glass", "Ping", "Hero"}));
  EXPECT_EQ(preferences.warningSounds(), QStringList({"Basso", "Sosumi", "Submarine"}));

  preferences.setCompletionSoundEnabled(false);
  preferences.setWarningSoundName("Submarine");
  auto& defaults = *harness.base.defaults;
  // The store is read by its raw keys, so renaming a key, which would lose users' saved choices,
  // fails here.
  EXPECT_EQ(defaults.boolValue("completionSoundEnabled"), false);
  EXPECT_EQ(defaults.stringValue("warningSoundName"), "Submarine");
  EXPECT_FALSE(preferences.completionSoundEnabled());
}

TEST(Preferences, PreviewsPlayEvenWhenSwitchedOffAndBeepForUnknownNames) {
  ViewsTesting::WindowHarness harness;
  auto& preferences = harness.presenters->preferences();
  preferences.setCompletionSoundEnabled(false);
  preferences.previewCompletion();
  // This name is not among the offered warning sounds. The setter takes it all the same, and the
  // preview falls back to the beep.
  preferences.setWarningSoundName("Nothing");
  preferences.previewWarning();
  EXPECT_EQ(harness.base.sounds->played, (std::vector<std::string>{"Glass", "beep"}));
}

TEST(Preferences, CardLaunchSwitchTable) {
  struct Case {
    LoginStatus status;
    bool on;
    bool approval;
  } cases[] = {
      {LoginStatus::enabled, true, false},
      {LoginStatus::requiresApproval, true, true},
      {LoginStatus::notRegistered, false, false},
      {LoginStatus::notFound, false, false},
  };
  for (const auto& c : cases) {
    ViewsTesting::WindowHarness harness;
    harness.loginItem.current = c.status;
    auto& preferences = harness.presenters->preferences();
    // The login item's status was changed after the harness was built, so the presenter has to be
    // told to read it again. Waiting for approval counts as on, with the approval flag telling it
    // apart from enabled.
    preferences.refreshCardLaunch();
    EXPECT_EQ(preferences.cardLaunchOn(), c.on) << int(c.status);
    EXPECT_EQ(preferences.cardLaunchNeedsApproval(), c.approval) << int(c.status);
  }
}

TEST(Preferences, FailedSwitchShowsTheErrorUntilALaterSwitchSucceeds) {
  ViewsTesting::WindowHarness harness;
  auto& preferences = harness.presenters->preferences();
  harness.loginItem.current = LoginStatus::notFound;
  harness.loginItem.failure = "/opt/app/libexec/dovecrest：No such file or directory";
  preferences.setCardLaunch(true);
  // The failed switch leaves the login item at notFound, so the switch stays off although true was
  // asked for.
  EXPECT_FALSE(preferences.cardLaunchOn());
  EXPECT_EQ(preferences.cardLaunchError(), "/opt/app/libexec/dovecrest：No such file or directory");

  // A refresh reads the status again and leaves the message.
  harness.loginItem.current = LoginStatus::notRegistered;
  // Without a failure set, the next switch succeeds.
  harness.loginItem.failure.reset();
  preferences.refreshCardLaunch();
  EXPECT_EQ(preferences.cardLaunchStatus(), LoginStatus::notRegistered);
  EXPECT_FALSE(preferences.cardLaunchError().isEmpty());

  preferences.setCardLaunch(true);
  EXPECT_TRUE(preferences.cardLaunchOn());
  EXPECT_TRUE(preferences.cardLaunchError().isEmpty());
  preferences.setCardLaunch(false);
  EXPECT_FALSE(preferences.cardLaunchOn());
  // One failed and two successful switches; the refresh in between is not counted.
  EXPECT_EQ(harness.loginItem.calls, 3);
}

}  // namespace
