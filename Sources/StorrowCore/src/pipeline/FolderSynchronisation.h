// Phase 2's folder synchronisation: once a copy has its final name, its folder is flushed to the
// medium (fsync) by a thread of its own while the job's thread goes on with the next copy, and a
// folder handed in again before its flush began is flushed once for both names. Its failures
// are ignored, as they always were (a copy counts as published without it), so nothing a run
// records, emits or throws depends on when a flush returns. The run waits for every flush at the
// end of phase 2 and on every way out (`finish`, the destructor), so no report and no later job
// sees a name that is not yet on the medium.
// On a file system installed by a test (one thread only, see FileSystem::sharedAcrossThreads),
// and on volumes whose inode numbers do not last, each folder is flushed at once on the caller's
// thread: there, lookups racing each other from several threads may give a folder a new number,
// which the device check would take for a swapped disk.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <mutex>
#include <set>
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

  FolderSynchronisation() = default;
  // Waits for every flush handed in.
  ~FolderSynchronisation();
  FolderSynchronisation(const FolderSynchronisation&) = delete;
  FolderSynchronisation& operator=(const FolderSynchronisation&) = delete;

  // The folder a name was just published in, on a volume numbering inodes as `inodes` says;
  // flushed as synchroniseFolder does it. Waits while waitingFolders others wait.
  void hand(const std::filesystem::path& folder, InodeNumbers inodes);
  // Waits until every folder handed in was flushed.
  void finish();

 private:
  void serve();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::string> queue_;
  std::set<std::string> queued_;  // the folders in queue_, whose flush has not begun
  std::size_t busy_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace StorrowCore::engine
