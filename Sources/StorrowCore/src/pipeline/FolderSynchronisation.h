// Phase 2's folder synchronisation: once a copy has its final name, its folder is flushed to the
// medium (fsync) by a thread of its own while the job's thread goes on proving the copy, and a
// folder handed in again before its flush began is flushed once for both names. A copy is
// recorded only once the flush of its folder (and of the folders above the ones the run made on
// the way to it) returned; a failure that means the names may not survive ends the run there, in
// the same place whether the flush ran on a thread or at once, so nothing a run records, emits
// or throws depends on when a flush returns. The run waits for every flush at the end of phase 2
// and on every way out (`finish`, the destructor), so no report and no later job sees a name
// that is not yet on the medium.
// On a file system installed by a test (one thread only, see FileSystem::sharedAcrossThreads),
// and on volumes whose inode numbers do not last, each folder is flushed at once on the caller's
// thread: there, lookups racing each other from several threads may give a folder a new number,
// which the device check would take for a swapped disk.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "system/Snapshot.h"

namespace StorrowCore::engine {

class FolderSynchronisation {
 public:
  static constexpr std::size_t threads = 2;  // one flush per destination disk at once
  // Folders waiting for a flush at most; a new one waits for room, so a slow disk holds the
  // job's thread back instead of the list growing with the run.
  static constexpr std::size_t waitingFolders = 256;

  // One flush handed in, shared by every name handed in before it began.
  struct Flush {
    std::string folder;
    std::atomic<bool> done = false;  // read by `returned` without the lock
    int error = 0;                   // synchroniseFolder's answer, set before `done`
  };

  FolderSynchronisation() = default;
  // Waits for every flush handed in.
  ~FolderSynchronisation();
  FolderSynchronisation(const FolderSynchronisation&) = delete;
  FolderSynchronisation& operator=(const FolderSynchronisation&) = delete;

  // The folder a name was just published or made in, on a volume numbering inodes as `inodes`
  // says; flushed as synchroniseFolder does it. Waits while waitingFolders others wait.
  std::shared_ptr<Flush> hand(const std::filesystem::path& folder, InodeNumbers inodes);
  // Whether a flush has returned (a flush done at once has); waits for nothing, takes no lock.
  static bool returned(const std::shared_ptr<Flush>& flush) { return flush->done; }
  // Waits for one flush; throws StorrowError::io "folder：system text" when it failed.
  void wait(const std::shared_ptr<Flush>& flush);
  // Waits until every folder handed in was flushed; failures are the business of `wait`.
  void finish();
  // Called on a flush's thread each time one of its flushes returned, with this object's lock
  // held (so it must not call back into it); an empty one (the default) calls nothing. Lets a
  // thread that waits on something else as well hear of the flush.
  void whenReturned(std::function<void()> hook);

 private:
  void serve();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::shared_ptr<Flush>> queue_;
  std::map<std::string, std::shared_ptr<Flush>> queued_;  // the flushes in queue_, not yet begun
  std::function<void()> whenReturned_;
  std::size_t busy_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace StorrowCore::engine
