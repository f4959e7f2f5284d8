#include "pipeline/FolderSynchronisation.h"

#include "pipeline/Directories.h"
#include "system/FileSystem.h"
#include "system/Guards.h"

namespace StorrowCore::engine {

void FolderSynchronisation::hand(const std::filesystem::path& folder, InodeNumbers inodes) {
  if (inodes != InodeNumbers::stable || !FileSystem::current().sharedAcrossThreads()) {
    synchroniseFolder(folder);
    return;
  }
  std::string text = pathText(folder);
  std::unique_lock lock(mutex_);
  // A flush that has not begun yet covers this name too.
  if (queued_.contains(text)) return;
  // Only threads take folders off the list, so there is one whenever it is full.
  changed_.wait(lock, [&] { return queue_.size() < waitingFolders; });
  queued_.insert(text);
  queue_.push_back(std::move(text));
  if (workers_.size() < threads) {
    try {
      workers_.emplace_back([this] { serve(); });
    } catch (...) {
      if (workers_.empty()) {
        // No thread at all: flush here, as a serial run does.
        const std::string folderText = std::move(queue_.back());
        queue_.pop_back();
        queued_.erase(folderText);
        synchroniseFolder(folderText);
        return;
      }
    }
  }
  changed_.notify_all();
}

void FolderSynchronisation::finish() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return queue_.empty() && busy_ == 0; });
}

void FolderSynchronisation::serve() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping, nothing left
    const std::string folder = std::move(queue_.front());
    queue_.pop_front();
    queued_.erase(folder);
    ++busy_;
    changed_.notify_all();  // room on the list
    lock.unlock();
    synchroniseFolder(folder);
    lock.lock();
    --busy_;
    changed_.notify_all();
  }
}

FolderSynchronisation::~FolderSynchronisation() {
  finish();
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

}  // namespace StorrowCore::engine
