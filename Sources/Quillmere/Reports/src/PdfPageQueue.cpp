/*
 * One mutex and one condition variable serve both sides: push() waits for room, pop() for a batch,
 * and finish() or abandon() ends the other side's wait.
 */
#include "PdfPageQueue.h"

namespace Quillmere {

void PdfPageQueue::push(PdfDrawBatch batch) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return abandoned_ || batches_.size() < capacity_; });
  if (abandoned_) throw Abandoned{};
  batches_.push_back(std::move(batch));
  changed_.notify_all();
}

void PdfPageQueue::finish(std::exception_ptr failure) {
  std::lock_guard lock(mutex_);
  finished_ = true;
  failure_ = std::move(failure);
  changed_.notify_all();
}

std::optional<PdfDrawBatch> PdfPageQueue::pop() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return abandoned_ || finished_ || !batches_.empty(); });
  // Batches pushed before finish() are still handed out: finished_ ends the wait, but nothing is
  // returned only when the queue is empty or abandoned.
  if (abandoned_ || batches_.empty()) return std::nullopt;
  PdfDrawBatch batch = std::move(batches_.front());
  batches_.pop_front();
  changed_.notify_all();
  return batch;
}

void PdfPageQueue::abandon() {
  std::lock_guard lock(mutex_);
  abandoned_ = true;
  batches_.clear();
  changed_.notify_all();
}

std::exception_ptr PdfPageQueue::failure() {
  std::lock_guard lock(mutex_);
  return failure_;
}

}  // namespace Quillmere
