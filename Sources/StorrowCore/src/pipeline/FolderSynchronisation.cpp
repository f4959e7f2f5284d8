#include "pipeline/FolderSynchronisation.h"

#include "pipeline/Directories.h"
#include "system/FileSystem.h"
#include "system/Guards.h"
#include "system/SystemError.h"

namespace StorrowCore::engine {
namespace {

std::shared_ptr<FolderSynchronisation::Flush> flushedAtOnce(std::string folder) {
  auto flush = std::make_shared<FolderSynchronisation::Flush>();
  flush->error = synchroniseFolder(folder);
  flush->folder = std::move(folder);
  flush->done = true;
  return flush;
}

}  // namespace

std::shared_ptr<FolderSynchronisation::Flush> FolderSynchronisation::hand(const std::filesystem::path& folder,
                                                                          InodeNumbers inodes) {
  std::string text = pathText(folder);
  if (inodes != InodeNumbers::stable || !FileSystem::current().sharedAcrossThreads())
    return flushedAtOnce(std::move(text));
  std::unique_lock lock(mutex_);
  // A flush that has not begun yet covers this name too.
  if (auto queued = queued_.find(text); queued != queued_.end()) return queued->second;
  // Only threads take folders off the list, so there is one whenever it is full.
  changed_.wait(lock, [&] { return queue_.size() < waitingFolders; });
  if (workers_.size() < threads) {
    try {
      workers_.emplace_back([this] { serve(); });
    } catch (...) {
      // No thread at all: flush here, as a serial run does.
      if (workers_.empty()) return flushedAtOnce(std::move(text));
    }
  }
  auto flush = std::make_shared<Flush>();
  flush->folder = text;
  queued_.emplace(std::move(text), flush);
  queue_.push_back(flush);
  changed_.notify_all();
  return flush;
}

void FolderSynchronisation::wait(const std::shared_ptr<Flush>& flush) {
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return flush->done.load(); });
  }
  if (flush->error != 0) throw ioError(flush->folder, flush->error);
}

void FolderSynchronisation::whenReturned(std::function<void()> hook) {
  std::lock_guard lock(mutex_);
  whenReturned_ = std::move(hook);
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
    const std::shared_ptr<Flush> flush = std::move(queue_.front());
    queue_.pop_front();
    queued_.erase(flush->folder);
    ++busy_;
    changed_.notify_all();  // room on the list
    lock.unlock();
    const int error = synchroniseFolder(flush->folder);
    lock.lock();
    flush->error = error;
    flush->done = true;
    --busy_;
    try {
      if (whenReturned_) whenReturned_();
    } catch (...) {
      // Only a waiter's wake-up is lost: it also looks at the flush whenever anything else moves.
    }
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
