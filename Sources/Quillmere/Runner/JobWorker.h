// Where a job's engine run executes. The runner owns one worker: a dedicated thread that runs
// one submitted task at a time, in order, and is joined when the worker goes away; or, for
// deterministic tests, the caller's own thread.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace Quillmere {

class JobWorker {
 public:
  virtual ~JobWorker() = default;
  virtual void submit(std::function<void()> task) = 0;
};

// One thread of its own. The destructor waits for the task under way (the runner cancels the
// job's control first) and drops tasks that have not started.
class ThreadJobWorker : public JobWorker {
 public:
  ThreadJobWorker();
  ~ThreadJobWorker() override;
  void submit(std::function<void()> task) override;

 private:
  void loop();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
  bool ending_ = false;
  std::thread thread_;
};

// Runs the task at once on the submitting thread.
class InlineJobWorker : public JobWorker {
 public:
  void submit(std::function<void()> task) override { task(); }
};

}  // namespace Quillmere
