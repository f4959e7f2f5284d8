// A steady clock that moves only when the test moves it, for the runner's progress meter: the
// speed and remaining time it derives then follow the bytes and the time the test chose. Read
// from any thread.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

namespace ViewsTesting {

class HandClock {
 public:
  using Clock = std::chrono::steady_clock;

  std::function<Clock::time_point()> function() const {
    return [at = at_] { return Clock::time_point(std::chrono::milliseconds(at->load())); };
  }
  void advance(std::chrono::milliseconds by) { *at_ += by.count(); }

 private:
  // Far from the clock's zero, so that no difference the meter takes is negative.
  std::shared_ptr<std::atomic<long long>> at_ = std::make_shared<std::atomic<long long>>(1'000'000'000);
};

}  // namespace ViewsTesting
