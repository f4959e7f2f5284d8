// Phase 1's synchronisation stage: each finished temporary is handed here to be flushed to the
// medium (fsync), dropped from the page cache and closed by a few threads of its own, while the
// job's thread goes on copying the next file. Several flushes in flight also let a journalling
// file system commit them together. Phase 1 ends only when every flush has returned
// (`finish`), so what reaches a final name later is still complete and synchronised.
// Failures keep the order of a serial run: the error reported is the one of the earliest
// temporary handed in, and it takes precedence over whatever the job's thread met after
// handing that temporary in (the job's thread calls `finish` before it throws or delivers).
// On a file system installed by a test (one thread only, see FileSystem::sharedAcrossThreads)
// the work runs at once on the caller's thread.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "StorrowCore/StorrowError.h"
#include "system/FileSystem.h"

namespace StorrowCore::engine {

class SynchronisationStage {
 public:
  static constexpr std::size_t threads = 4;
  static constexpr std::size_t inFlightLimit = 16;  // open temporaries waiting at most

  SynchronisationStage() = default;
  // Waits for every temporary handed in; failures are dropped (the run is ending anyway).
  ~SynchronisationStage();
  SynchronisationStage(const SynchronisationStage&) = delete;
  SynchronisationStage& operator=(const SynchronisationStage&) = delete;

  // Takes over the written temporary's descriptor: fsync, drop its cached pages, close. A
  // failed fsync or close is StorrowError::io "temporary path：system text", thrown by this
  // call when the work runs at once, else by this or a later call. Waits while
  // `inFlightLimit` temporaries are in flight. Throws the earliest failure known so far.
  void hand(FileDescriptor output, const std::string& temporaryPath);

  // Waits until everything handed in is done; throws the earliest failure.
  void finish();

 private:
  struct Work {
    std::size_t order = 0;
    int fd = -1;
    std::string temporaryPath;
  };

  // The work of one temporary; the error it ends with, if any.
  static std::optional<StorrowError> synchronise(FileSystem& fs, FileDescriptor output,
                                                 const std::string& temporaryPath);
  void serve();
  void throwFirstFailure();  // with mutex_ held

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Work> queue_;
  std::size_t handed_ = 0;
  std::size_t done_ = 0;
  bool stopping_ = false;
  std::optional<std::pair<std::size_t, StorrowError>> firstFailure_;
  std::vector<std::thread> workers_;
};

}  // namespace StorrowCore::engine
