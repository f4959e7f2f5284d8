// Everything the job runner reaches beyond the model: its worker, the clocks, the one-second
// scheduler of the wait for media, the sleep inhibitor, the end of the application and the
// end-of-job hook. Each has a default (defaultRunnerServices()); tests replace them.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "Runner/JobWorker.h"
#include "Runner/SleepInhibitor.h"
#include "Runner/TransferOutcome.h"
#include "StorrowCore/Date.h"

namespace Quillmere {

class StorrowModel;

struct RunnerServices {
  std::unique_ptr<JobWorker> worker;
  // The steady clock of the progress meter; called on the worker thread.
  std::function<std::chrono::steady_clock::time_point()> steadyNow;
  // The wall clock for job and report dates; any thread.
  std::function<StorrowCore::Date()> now;
  // Calls the function on the main thread one second later (the wait for media polls with it,
  // and a failed run looks again with it before it counts as failed).
  std::function<void(std::function<void()>)> afterOneSecond;
  std::shared_ptr<SleepInhibitor> inhibitor;
  // Ends the application once the last job has ended after a quit was confirmed.
  std::function<void()> terminate;
  // How a job ended; by default the end-of-job sound.
  std::function<void(TransferOutcome)> notifyTransferOutcome;
};

// A thread worker, the system clocks, a Qt timer, no sleep inhibitor, QCoreApplication::quit
// and the sound of the model's user defaults and sound player. `inhibitor` is set by the
// platform layer.
RunnerServices defaultRunnerServices(StorrowModel& model);

}  // namespace Quillmere
