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

SynchronisationStage::Lane SynchronisationStage::laneOf(FileSystem& fs, int fd, InodeNumbers inodes,
                                                        const std::optional<Placement>& placement, dev_t& device,
                                                        std::uint64_t& bytes) {
  // Where inode numbers do not last, lookups racing each other from several threads may give a
  // file a new number: nothing is changed there.
  if (inodes != InodeNumbers::stable) return Lane::alone;
  if (placement) {
    device = placement->device;
    bytes = placement->bytes;
  } else {
    struct stat status {};
    if (fs.fstat(fd, &status) != 0) return Lane::alone;
    device = status.st_dev;
    bytes = static_cast<std::uint64_t>(status.st_size);
  }
  auto known = journalled_.find(device);
  if (known == journalled_.end()) known = journalled_.emplace(device, fs.commitsJournal(fd)).first;
  return known->second ? Lane::grouped : Lane::many;
}

void SynchronisationStage::hand(FileDescriptor output, const std::string& temporaryPath, InodeNumbers inodes,
                                std::optional<Placement> placement) {
  FileSystem& fs = FileSystem::current();
  if (!fs.sharedAcrossThreads()) {
    if (auto failure = synchronise(fs, std::move(output), temporaryPath)) throw *failure;
    return;
  }
  dev_t device = 0;
  std::uint64_t bytes = 0;
  const Lane lane = laneOf(fs, output.get(), inodes, placement, device, bytes);
  const Limits limits = limitsOf(lane);
  const auto index = static_cast<std::size_t>(lane);
  std::unique_lock lock(mutex_);
  for (; started_[index] < limits.threads; ++started_[index]) workers_.emplace_back([this, lane] { serve(lane); });
  const InFlight& inFlight = inFlight_[index];
  room_.wait(lock, [&] {
    return inFlight.temporaries < limits.inFlight ||
           (inFlight.temporaries < limits.smallInFlight && inFlight.bytes + bytes <= limits.smallBytes) ||
           firstFailure_;
  });
  if (firstFailure_) {
    // A temporary handed in before may still fail, and a serial run would have met it first.
    room_.wait(lock, [&] { return done_ == handed_; });
    throwFirstFailure();
  }
  // The descriptor is let go once the work holding it is queued.
  Work work{handed_, output.get(), temporaryPath, lane, bytes, device, std::nullopt};
  if (lane == Lane::grouped)
    grouped_.push_back(std::move(work));
  else
    queue_[index].push_back(std::move(work));
  output.release();
  ++inFlight_[index].temporaries;
  inFlight_[index].bytes += bytes;
  ++handed_;
  // One thread takes it; in the grouped lane the one that runs the next syncfs.
  work_[index].notify_one();
}

void SynchronisationStage::finish() {
  std::unique_lock lock(mutex_);
  room_.wait(lock, [&] { return done_ == handed_; });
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
  InFlight& inFlight = inFlight_[static_cast<std::size_t>(work.lane)];
  --inFlight.temporaries;
  inFlight.bytes -= work.bytes;
  ++done_;
  room_.notify_one();  // the job's thread is the one waiting there
}

void SynchronisationStage::serve(Lane lane) {
  FileSystem& fs = FileSystem::current();
  const bool grouped = lane == Lane::grouped;
  std::deque<Work>& queue = queue_[static_cast<std::size_t>(lane)];
  std::condition_variable& work = work_[static_cast<std::size_t>(lane)];
  std::unique_lock lock(mutex_);
  for (;;) {
    work.wait(lock, [&] {
      if (!grouped) return !queue.empty() || stopping_;
      return !written_.empty() || (!grouped_.empty() && !writingOut_) || (stopping_ && grouped_.empty());
    });
    if (grouped ? !written_.empty() : !queue.empty()) {
      // In the grouped lane the temporaries written out first: they were handed in before those
      // still waiting.
      Work next;
      if (grouped) {
        next = std::move(written_.front());
        written_.pop_front();
      } else {
        next = std::move(queue.front());
        queue.pop_front();
      }
      lock.unlock();
      std::optional<StorrowError> failure = synchronise(fs, FileDescriptor(next.fd), next.temporaryPath);
      // The file's own failure first; the file system's is of this temporary only when none.
      if (!failure) failure = std::move(next.fileSystemFailure);
      lock.lock();
      record(next, std::move(failure));
    } else if (grouped && !grouped_.empty() && !writingOut_) {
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
      work.notify_all();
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
  for (std::condition_variable& work : work_) work.notify_all();
  // The workers finish what is queued (every descriptor gets closed), then leave.
  for (std::thread& worker : workers_) worker.join();
}

}  // namespace StorrowCore::engine
