// The seam to the system's sleep control: while a job runs, the system must not sleep. The
// Linux layer asks systemd-logind; without a system bus or logind the job runs all the same.
// Main thread.
#pragma once

#include <memory>
#include <string>

namespace Quillmere {

// Held for the length of a job; destroying it lets the system sleep again.
class SleepInhibition {
 public:
  virtual ~SleepInhibition() = default;
};

class SleepInhibitor {
 public:
  virtual ~SleepInhibitor() = default;
  // Never fails: without a way to keep the system awake the hold does nothing.
  virtual std::unique_ptr<SleepInhibition> inhibit(const std::string& reason) = 0;
};

}  // namespace Quillmere
