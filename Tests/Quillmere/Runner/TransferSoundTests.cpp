// The end-of-job sound: which sound would play for each outcome and user-defaults state.
#include <gtest/gtest.h>

#include "Model/StorrowModel.h"
#include "ModelHarness.h"
#include "Runner/RunnerServices.h"
#include "Runner/TransferSound.h"

using namespace Quillmere;
using ModelTesting::FakeSoundPlayer;
using ModelTesting::FakeUserDefaults;

namespace {

// Plays the sound of one outcome into a fresh fake player and returns what was played, so each
// call stands alone and an empty list means silence. The tests vary the user defaults passed in,
// from untouched to switched off or renamed, and the last one reaches the same sounds through the
// runner's default services.
std::vector<std::string> play(TransferOutcome outcome, const FakeUserDefaults& defaults) {
  FakeSoundPlayer player;
  TransferSound::notify(outcome, defaults, player);
  return player.played;
}

TEST(TransferSound, FreshDefaultsPlayGlassForCompletionAndBassoOtherwise) {
  FakeUserDefaults fresh;
  EXPECT_EQ(play(TransferOutcome::completed, fresh), std::vector<std::string>{"Glass"});
  EXPECT_EQ(play(TransferOutcome::warning, fresh), std::vector<std::string>{"Basso"});
  EXPECT_EQ(play(TransferOutcome::cancelled, fresh), std::vector<std::string>{"Basso"});
}

// Completion has its own switch and name; warning and cancelled share the warning keys. Turning
// completion off leaves the warning sound playing.
TEST(TransferSound, EachSoundIsSwitchedOffAndChosenByItsOwnKeys) {
  FakeUserDefaults d;
  d.setBool("completionSoundEnabled", false);
  d.setString("warningSoundName", "Submarine");
  EXPECT_TRUE(play(TransferOutcome::completed, d).empty());
  EXPECT_EQ(play(TransferOutcome::warning, d), std::vector<std::string>{"Submarine"});
  d.setBool("completionSoundEnabled", true);
  d.setString("completionSoundName", "Hero");
  EXPECT_EQ(play(TransferOutcome::completed, d), std::vector<std::string>{"Hero"});
  d.setBool("warningSoundEnabled", false);
  EXPECT_TRUE(play(TransferOutcome::cancelled, d).empty());
}

// The switch wins over the fallback: once off, even the beep is gone.
TEST(TransferSound, ANameWithoutASoundBeepsUnlessSwitchedOff) {
  FakeUserDefaults d;
  d.setString("completionSoundName", "Frog");
  EXPECT_EQ(play(TransferOutcome::completed, d), std::vector<std::string>{"beep"});
  d.setBool("completionSoundEnabled", false);
  EXPECT_TRUE(play(TransferOutcome::completed, d).empty());
}

// One player collects both calls, so the list also checks their order.
TEST(TransferSound, IsTheRunnersDefaultEndOfJobHook) {
  ModelTesting::ModelHarness h;
  auto model = h.make();
  auto services = defaultRunnerServices(*model);
  services.notifyTransferOutcome(TransferOutcome::completed);
  services.notifyTransferOutcome(TransferOutcome::warning);
  EXPECT_EQ(h.sounds->played, (std::vector<std::string>{"Glass", "Basso"}));
}

}  // namespace
