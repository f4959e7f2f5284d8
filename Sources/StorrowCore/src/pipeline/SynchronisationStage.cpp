#include "pipeline/SynchronisationStage.h"

#include <sys/stat.h>

#include <cerrno>
#include <map>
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

void SynchronisationStage::synchroniseFileSystems(FileSystem& fs, std::list<Work>& batch) {
  // File system -> the batch's earliest temporary on it and how many it holds.
  std::map<dev_t, std::pair<Work*, std::size_t>> fileSystems;
  for (Work& work : batch) ++fileSystems.try_emplace(work.device, &work, 0).first->second.second;
  for (const auto& [device, earliest] : fileSystems) {
    // One temporary alone is written out by its own fsync as well as by a syncfs.
    if (earliest.second < 2) continue;
    Work& first = *earliest.first;
    if (fs.syncFileSystem(first.fd) != 0) first.fileSystemFailure = ioError(first.temporaryPath, errno);
  }
}

bool SynchronisationStage::groupable(FileSystem& fs, int fd, InodeNumbers inodes, dev_t& device) {
  // Where inode numbers do not last, lookups racing each other from several threads may give a
  // file a new number: nothing is changed there.
  struct stat status {};
  if (inodes != InodeNumbers::stable || fs.fstat(fd, &status) != 0) return false;
  device = status.st_dev;
  auto known = journalled_.find(device);
  if (known == journalled_.end()) known = journalled_.emplace(device, fs.commitsJournal(fd)).first;
  return known->second;
}

void SynchronisationStage::hand(FileDescriptor output, const std::string& temporaryPath, InodeNumbers inodes) {
  FileSystem& fs = FileSystem::current();
  if (!fs.sharedAcrossThreads()) {
    if (auto failure = synchronise(fs, std::move(output), temporaryPath)) throw *failure;
    return;
  }
  dev_t device = 0;
  const bool grouped = groupable(fs, output.get(), inodes, device);
  std::unique_lock lock(mutex_);
  for (const std::size_t wanted = grouped ? groupedThreads : threads; workers_.size() < wanted;)
    workers_.emplace_back([this] { serve(); });
  const std::size_t limit = grouped ? groupedInFlightLimit : inFlightLimit;
  changed_.wait(lock, [&] { return handed_ - done_ < limit || firstFailure_; });
  if (firstFailure_) {
    // A temporary handed in before may still fail, and a serial run would have met it first.
    changed_.wait(lock, [&] { return done_ == handed_; });
    throwFirstFailure();
  }
  // The descriptor is let go once the work holding it is queued.
  Work work{handed_, output.get(), temporaryPath, device, std::nullopt};
  if (grouped)
    grouped_.push_back(std::move(work));
  else
    queue_.push_back(std::move(work));
  output.release();
  ++handed_;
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

void SynchronisationStage::record(const Work& work, std::optional<StorrowError> failure) {
  if (failure && (!firstFailure_ || work.order < firstFailure_->first))
    firstFailure_.emplace(work.order, std::move(*failure));
  ++done_;
  changed_.notify_all();
}

void SynchronisationStage::serve() {
  FileSystem& fs = FileSystem::current();
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] {
      return !written_.empty() || !queue_.empty() || (!grouped_.empty() && !writingOut_) ||
             (stopping_ && grouped_.empty());
    });
    if (!written_.empty() || !queue_.empty()) {
      // The temporaries written out first: they were handed in before those still waiting.
      Work work;
      if (!written_.empty()) {
        work = std::move(written_.front());
        written_.pop_front();
      } else {
        work = std::move(queue_.front());
        queue_.pop_front();
      }
      lock.unlock();
      std::optional<StorrowError> failure = synchronise(fs, FileDescriptor(work.fd), work.temporaryPath);
      // The file's own failure first; the file system's is of this temporary only when none.
      if (!failure) failure = std::move(work.fileSystemFailure);
      lock.lock();
      record(work, std::move(failure));
    } else if (!grouped_.empty() && !writingOut_) {
      std::list<Work> batch;
      batch.splice(batch.end(), grouped_);
      writingOut_ = true;
      lock.unlock();
      try {
        synchroniseFileSystems(fs, batch);
      } catch (...) {
        // No memory to group them: each one's own fsync still writes it out and reports.
      }
      lock.lock();
      writingOut_ = false;
      written_.splice(written_.end(), batch);
      changed_.notify_all();
    } else {
      return;  // stopping, nothing left (a syncfs still running leaves its batch to its thread)
    }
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
