/*
 * Plays event sounds through libcanberra; named sounds are mapped to a freedesktop event id first,
 * and both they and the beep go through playEvent.
 */
#include "Platform/CanberraSoundPlayer.h"

#include <canberra.h>

#include "Platform/FreedesktopSounds.h"

namespace Quillmere {

CanberraSoundPlayer::CanberraSoundPlayer() {
  if (ca_context_create(&context_) != CA_SUCCESS) {
    // Null marks a silent player: playEvent and the destructor test for it.
    context_ = nullptr;
    return;
  }
  ca_context_change_props(context_, CA_PROP_APPLICATION_NAME, "Fennoway", CA_PROP_APPLICATION_ID,
                          "com.keddrin.pellamore", nullptr);
}

CanberraSoundPlayer::~CanberraSoundPlayer() {
  if (context_) ca_context_destroy(context_);
}

bool CanberraSoundPlayer::play(const std::string& name) {
  auto event = freedesktopSoundFor(name);
  if (!event) return false;
  playEvent(event->c_str());
  // True means the name maps to an event, not that anything was heard.
  return true;
}

void CanberraSoundPlayer::beep() { playEvent(kFreedesktopBeep); }

void CanberraSoundPlayer::playEvent(const char* eventId) {
  if (!context_) return;
  // Errors (no sound server, no device) only mean silence.
  ca_context_play(context_, 0, CA_PROP_EVENT_ID, eventId, CA_PROP_CANBERRA_CACHE_CONTROL, "volatile", nullptr);
}

}  // namespace Quillmere
