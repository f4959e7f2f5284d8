// Keeps the system from sleeping while a job runs: a "block" inhibitor lock of
// systemd-logind ("sleep:idle") taken over the system bus without waiting for the answer. The
// descriptor logind returns is the lock; it is closed when the hold ends, also when the answer
// arrives after that. Without a system bus or logind the hold does nothing. Main thread.
#pragma once

#include "Runner/SleepInhibitor.h"

namespace Quillmere {

class LogindSleepInhibitor : public SleepInhibitor {
 public:
  std::unique_ptr<SleepInhibition> inhibit(const std::string& reason) override;
};

}  // namespace Quillmere
