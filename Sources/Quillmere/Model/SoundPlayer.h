// The model's seam to the system's sounds. Playing is asynchronous: calls return at once.
// Main thread.
#pragma once

#include <string>

namespace Quillmere {

class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;

  // Plays the named sound; false (and silence) when there is no sound of that name.
  virtual bool play(const std::string& name) = 0;
  // The system's alert sound.
  virtual void beep() = 0;
};

}  // namespace Quillmere
