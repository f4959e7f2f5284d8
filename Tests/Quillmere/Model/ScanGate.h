// Holds the model's engine scans at a gate until the test opens it, so a test can act while a
// scan is under way; records for each held scan whether its control was cancelled by then.
#pragma once

#include <condition_variable>
#include <mutex>
#include <vector>

#include "Model/EngineCalls.h"

namespace ModelTesting {

class ScanGate {
 public:
  explicit ScanGate(Quillmere::EngineCalls& calls) : real_(calls.scan) {
    calls.scan = [this](const std::filesystem::path& source, bool mediaOnly,
                        const std::optional<StorrowCore::ScanOptions>& options, StorrowCore::CopyControl& control) {
      {
        std::unique_lock lock(mutex_);
        ++waiting_;
        changed_.notify_all();
        changed_.wait(lock, [&] { return open_; });
      }
      bool cancelled = false;
      try {
        control.checkpoint();
      } catch (...) {
        cancelled = true;
      }
      {
        std::lock_guard lock(mutex_);
        calls_.push_back(Call{source, mediaOnly, options, cancelled});
      }
      return real_(source, mediaOnly, options, control);
    };
  }
  ~ScanGate() { open(); }

  struct Call {
    std::filesystem::path source;
    bool mediaOnly;
    std::optional<StorrowCore::ScanOptions> options;
    bool cancelledWhenReleased;
  };

  // Waits until `count` scans in all have reached the gate.
  void waitForHeldScans(int count) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return waiting_ >= count; });
  }
  void open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  std::vector<Call> calls() {
    std::lock_guard lock(mutex_);
    return calls_;
  }

 private:
  decltype(Quillmere::EngineCalls::scan) real_;
  std::mutex mutex_;
  std::condition_variable changed_;
  int waiting_ = 0;
  bool open_ = false;
  std::vector<Call> calls_;
};

}  // namespace ModelTesting
