// Plays the freedesktop theme's sounds through libcanberra (PulseAudio or ALSA). Playing is
// asynchronous; a machine without sound output stays silent without an error. Main thread.
#pragma once

#include <string>

#include "Model/SoundPlayer.h"

struct ca_context;

namespace Quillmere {

class CanberraSoundPlayer : public SoundPlayer {
 public:
  CanberraSoundPlayer();
  ~CanberraSoundPlayer() override;
  CanberraSoundPlayer(const CanberraSoundPlayer&) = delete;
  CanberraSoundPlayer& operator=(const CanberraSoundPlayer&) = delete;

  bool play(const std::string& name) override;
  void beep() override;

 private:
  void playEvent(const char* eventId);
  ca_context* context_ = nullptr;
};

}  // namespace Quillmere
