// The pause, resume and cancel token shared between the user interface and one piece of
// engine work (a job, a scan or a card check). pause(), resume() and cancel() may be called
// from any thread and never block; checkpoint() is called by the working thread and blocks
// while paused. A cancelled token stays cancelled. Shared by std::shared_ptr.
#pragma once

#include <condition_variable>
#include <mutex>

namespace StorrowCore {

class CopyControl {
 public:
  CopyControl() = default;
  CopyControl(const CopyControl&) = delete;
  CopyControl& operator=(const CopyControl&) = delete;

  void pause();
  void resume();
  void cancel();

  // Returns at once while running, waits while paused, throws StorrowError::cancelled()
  // once cancelled (also when paused and cancelled together). True when it waited.
  bool checkpoint();
  // Whether checkpoint() would wait or throw right now; never waits. For helper threads of the
  // working thread that give their work up instead of waiting.
  bool holding();

 private:
  std::mutex mutex_;
  std::condition_variable condition_;
  bool paused_ = false;
  bool cancelled_ = false;
};

}  // namespace StorrowCore
