/*
 * Picks one of two groups of keys and default sound from the outcome, then plays the chosen sound;
 * warning and cancelled share the warning group.
 */
#include "Runner/TransferSound.h"

namespace Quillmere {

void TransferSound::notify(TransferOutcome outcome, const UserDefaults& defaults, SoundPlayer& player) {
  bool completed = outcome == TransferOutcome::completed;
  const char* enabledKey = completed ? completionEnabledKey : warningEnabledKey;
  const char* nameKey = completed ? completionNameKey : warningNameKey;
  const char* defaultName = completed ? defaultCompletionSound : defaultWarningSound;
  // A key that was never written counts as switched on.
  if (auto enabled = defaults.boolValue(enabledKey); enabled && !*enabled) return;
  // A cancelled job with no stored name therefore plays "Basso".
  std::string name = defaults.stringValue(nameKey).value_or(defaultName);
  if (!player.play(name)) player.beep();
}

}  // namespace Quillmere
