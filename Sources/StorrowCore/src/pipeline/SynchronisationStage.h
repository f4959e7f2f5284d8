// Phase 1's synchronisation stage: each finished temporary is handed here to be flushed to the
// medium (fsync), dropped from the page cache and closed by threads of its own, while the
// job's thread goes on copying the next file. Several flushes in flight also let a journalling
// file system commit them together. Phase 1 ends only when every flush has returned
// (`finish`), so what reaches a final name later is still complete and synchronised.
// On volumes where each fsync commits a journal (and whose inode numbers last), the temporaries
// waiting are taken together: one thread writes out the file system holding them at once
// (syncfs), then each one's own fsync runs as before and finds nothing left to commit, so one
// journal commit covers many copies instead of a few. Each copy is still synchronised by its
// own call, which still reports its own failure; a failed syncfs is the failure of the earliest
// temporary it was made for. One syncfs runs at a time, and the temporaries handed in meanwhile
// wait for the next, which covers them all. Without a journal a syncfs spares nothing (an fsync
// writes the file's own blocks and its new entry's folder all the same); there many fsyncs run at
// once instead, because each ends with a flush of the disk's cache, and the flushes asked for
// while one runs are answered together by the next. Where inode numbers do not last (FUSE,
// exFAT, ...) nothing changes: a few fsyncs at once, each on its own.
// Failures keep the order of a serial run: the error reported is the one of the earliest
// temporary handed in, and it takes precedence over whatever the job's thread met after
// handing that temporary in (the job's thread calls `finish` before it throws or delivers).
// On a file system installed by a test (one thread only, see FileSystem::sharedAcrossThreads)
// the work runs at once on the caller's thread.
#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "StorrowCore/StorrowError.h"
#include "system/FileSystem.h"
#include "system/Snapshot.h"

namespace StorrowCore::engine {

class SynchronisationStage {
 public:
  // How a temporary is flushed, by the volume it is on. Each way has threads of its own and its
  // own limit of temporaries (and bytes) in flight, so one destination's volume does not change
  // how another's temporaries are flushed.
  enum class Lane : std::size_t {
    // Inode numbers that do not last (FUSE, exFAT, ...): each fsync on its own, a few at once.
    alone,
    // Inode numbers that last, no journal committed by an fsync: each fsync ends with a flush of
    // the disk's cache, and the block layer answers every flush asked for while one runs with a
    // single next one. Many fsyncs at once: fewer flushes of the disk, less time per file.
    many,
    // Each fsync commits a journal: the temporaries waiting are written out by a syncfs first.
    grouped,
  };
  static constexpr std::size_t lanes = 3;

  struct Limits {
    std::size_t threads;   // fsyncs at once
    std::size_t inFlight;  // open temporaries waiting at most, whatever their size
    // More of them while their bytes together stay within `smallBytes`: room for many small
    // files that does not let large ones pile up.
    std::size_t smallInFlight;
    std::uint64_t smallBytes;
  };
  static constexpr Limits aloneLimits{4, 16, 16, 0};
  static constexpr Limits manyLimits{32, 16, 64, std::uint64_t{256} << 20};
  // Once a temporary waits for a syncfs: more threads, whose fsyncs of files with nothing left
  // to commit the disk answers together, and room for the temporaries handed in while a
  // syncfs runs.
  static constexpr Limits groupedLimits{8, 128, 128, 0};
  static constexpr Limits limitsOf(Lane lane) {
    return lane == Lane::alone ? aloneLimits : lane == Lane::many ? manyLimits : groupedLimits;
  }

  SynchronisationStage() = default;
  // Waits for every temporary handed in; failures are dropped (the run is ending anyway).
  ~SynchronisationStage();
  SynchronisationStage(const SynchronisationStage&) = delete;
  SynchronisationStage& operator=(const SynchronisationStage&) = delete;

  // Takes over the written temporary's descriptor: fsync, drop its cached pages, close; on a
  // volume whose inode numbers last (`inodes`) and whose fsyncs commit a journal, after a
  // syncfs of its file system shared with the temporaries waiting beside it. A failed fsync,
  // syncfs or close is StorrowError::io "temporary path：system text", thrown by this call when
  // the work runs at once, else by this or a later call. Waits while its lane's limits of
  // temporaries or bytes in flight are reached. Throws the earliest failure known so far.
  // `placement`, when given, is the temporary's file system and size as the caller knows them
  // (made in a held folder, written through the descriptor), so they need no status read here.
  struct Placement {
    dev_t device;
    std::uint64_t bytes;
  };
  void hand(FileDescriptor output, const std::string& temporaryPath, InodeNumbers inodes,
            std::optional<Placement> placement = std::nullopt);

  // Waits until everything handed in is done; throws the earliest failure.
  void finish();

 private:
  struct Work {
    std::size_t order = 0;
    int fd = -1;
    std::string temporaryPath;
    Lane lane = Lane::alone;
    std::uint64_t bytes = 0;
    dev_t device = 0;  // of its file system (a syncfs is grouped by it)
    // The failed syncfs made for this temporary (the earliest of its file system in the batch).
    std::optional<StorrowError> fileSystemFailure;
  };

  // The work of one temporary; the error it ends with, if any.
  static std::optional<StorrowError> synchronise(FileSystem& fs, FileDescriptor output,
                                                 const std::string& temporaryPath);
  // One syncfs per file system holding two or more of the batch's temporaries, through the
  // descriptor of the earliest; a failure is noted on that one.
  static void synchroniseFileSystems(FileSystem& fs, std::list<Work>& batch);
  // The lane of a temporary; its file system in `device` and its size in `bytes` when its inode
  // numbers last.
  Lane laneOf(FileSystem& fs, int fd, InodeNumbers inodes, const std::optional<Placement>& placement, dev_t& device,
              std::uint64_t& bytes);
  void serve(Lane lane);
  void record(const Work& work, std::optional<StorrowError> failure);  // with mutex_ held
  void throwFirstFailure();                                            // with mutex_ held

  // What a lane has in flight: handed in and not yet done.
  struct InFlight {
    std::size_t temporaries = 0;
    std::uint64_t bytes = 0;
  };

  std::mutex mutex_;
  // Each lane's threads wait for work on their own, the job's thread for room and for the
  // work to be done: a temporary handed in or done wakes one thread, not all of them.
  std::condition_variable work_[lanes];
  std::condition_variable room_;
  std::deque<Work> queue_[lanes];  // each on its own (the grouped lane's is unused)
  // Lists, so that a batch moves between them without allocating on a worker.
  std::list<Work> grouped_;           // waiting for the next syncfs
  std::list<Work> written_;           // their file system written out since they were handed in
  bool writingOut_ = false;           // a syncfs is running
  std::map<dev_t, bool> journalled_;  // the job's thread only
  InFlight inFlight_[lanes];
  std::size_t handed_ = 0;
  std::size_t done_ = 0;
  bool stopping_ = false;
  std::optional<std::pair<std::size_t, StorrowError>> firstFailure_;
  std::vector<std::thread> workers_;
  std::size_t started_[lanes] = {};  // workers of each lane
};

}  // namespace StorrowCore::engine
