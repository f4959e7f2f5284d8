/*
 * Two flags under one mutex steer the job: checkpoint blocks while paused and throws once
 * cancelled, and holding reads them without waiting. Nothing here clears cancelled_, so a cancel
 * is final.
 */
#include "StorrowCore/CopyControl.h"

#include "StorrowCore/StorrowError.h"

namespace StorrowCore {

void CopyControl::pause() {
  // Nobody waits for a pause, so there is nothing to signal.
  std::lock_guard lock(mutex_);
  paused_ = true;
}

void CopyControl::resume() {
  {
    std::lock_guard lock(mutex_);
    paused_ = false;
  }
  condition_.notify_all();
}

void CopyControl::cancel() {
  {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
  }
  condition_.notify_all();
}

bool CopyControl::checkpoint() {
  std::unique_lock lock(mutex_);
  // Taken before the wait, which without a cancel returns only once paused_ is false.
  const bool waits = paused_ && !cancelled_;
  condition_.wait(lock, [this] { return !paused_ || cancelled_; });
  if (cancelled_) {
    lock.unlock();
    throw StorrowError::cancelled();
  }
  return waits;
}

bool CopyControl::holding() {
  std::lock_guard lock(mutex_);
  return paused_ || cancelled_;
}

}  // namespace StorrowCore
