/*
 * Runs submitted tasks one at a time, in the order they came, on one thread fed by a locked queue.
 */
#include "Runner/JobWorker.h"

namespace Quillmere {

ThreadJobWorker::ThreadJobWorker() : thread_([this] { loop(); }) {}

ThreadJobWorker::~ThreadJobWorker() {
  {
    std::lock_guard lock(mutex_);
    ending_ = true;
    // Tasks not yet started are dropped, so the join waits only for the one already running.
    tasks_.clear();
  }
  wake_.notify_all();
  thread_.join();
}

void ThreadJobWorker::submit(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  wake_.notify_one();
}

void ThreadJobWorker::loop() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return ending_ || !tasks_.empty(); });
      if (ending_) return;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    // Called with the mutex released, so a long task doesn't block submit().
    task();
  }
}

}  // namespace Quillmere
