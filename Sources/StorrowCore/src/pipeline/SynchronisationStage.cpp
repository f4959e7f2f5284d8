#include "pipeline/SynchronisationStage.h"

#include <cerrno>
#include <utility>

#include "system/SystemError.h"

namespace StorrowCore::engine {

std::optional<StorrowError> SynchronisationStage::synchronise(FileSystem& fs, FileDescriptor output,
                                                              const std::string& temporaryPath) {
  if (fs.fsync(output.get()) != 0) return ioError(temporaryPath, errno);
  // Later verification must read the medium, not the pages just written.
  fs.dropCachedPages(output.get());
  if (output.reset() != 0) return ioError(temporaryPath, errno);
  return std::nullopt;
}

void SynchronisationStage::hand(FileDescriptor output, const std::string& temporaryPath) {
  FileSystem& fs = FileSystem::current();
  if (!fs.sharedAcrossThreads()) {
    if (auto failure = synchronise(fs, std::move(output), temporaryPath)) throw *failure;
    return;
  }
  std::unique_lock lock(mutex_);
  if (workers_.empty()) {
    for (std::size_t i = 0; i < threads; ++i) workers_.emplace_back([this] { serve(); });
  }
  changed_.wait(lock, [&] { return handed_ - done_ < inFlightLimit || firstFailure_; });
  if (firstFailure_) {
    // A temporary handed in before may still fail, and a serial run would have met it first.
    changed_.wait(lock, [&] { return done_ == handed_; });
    throwFirstFailure();
  }
  queue_.push_back(Work{handed_++, output.release(), temporaryPath});
  changed_.notify_all();
}

void SynchronisationStage::finish() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return done_ == handed_; });
  if (firstFailure_) throwFirstFailure();
}

void SynchronisationStage::throwFirstFailure() {
  // Thrown once: the run ends with it, and a later `finish` on the way out has nothing to add.
  StorrowError failure = std::move(firstFailure_->second);
  firstFailure_.reset();
  throw failure;
}

void SynchronisationStage::serve() {
  FileSystem& fs = FileSystem::current();
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping, nothing left
    Work work = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    std::optional<StorrowError> failure = synchronise(fs, FileDescriptor(work.fd), work.temporaryPath);
    lock.lock();
    if (failure && (!firstFailure_ || work.order < firstFailure_->first))
      firstFailure_.emplace(work.order, std::move(*failure));
    ++done_;
    changed_.notify_all();
  }
}

SynchronisationStage::~SynchronisationStage() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  // The workers finish what is queued (every descriptor gets closed), then leave.
  for (std::thread& worker : workers_) worker.join();
}

}  // namespace StorrowCore::engine
