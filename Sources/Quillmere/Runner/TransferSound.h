// The end-of-job sound: a completion sound and a warning sound, each chosen and switched off
// by the user through four user-defaults keys. No state. Main thread (through the model's hook).
#pragma once

#include <string>

#include "Model/SoundPlayer.h"
#include "Model/UserDefaults.h"
#include "Runner/TransferOutcome.h"

namespace Quillmere {

struct TransferSound {
  static constexpr const char* completionEnabledKey = "completionSoundEnabled";
  static constexpr const char* completionNameKey = "completionSoundName";
  static constexpr const char* warningEnabledKey = "warningSoundEnabled";
  static constexpr const char* warningNameKey = "warningSoundName";
  static constexpr const char* defaultCompletionSound = "Glass";
  static constexpr const char* defaultWarningSound = "Basso";

  // Plays the outcome's sound unless it is switched off; a name without a sound beeps.
  static void notify(TransferOutcome outcome, const UserDefaults& defaults, SoundPlayer& player);
};

}  // namespace Quillmere
