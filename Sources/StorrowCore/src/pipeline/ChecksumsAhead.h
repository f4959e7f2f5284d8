// Checksums read from the medium ahead of the job's thread. While phase 2 proves one copy, a few
// threads of their own already read and hash the files the next proofs need (a source file and
// each destination's temporary of it), each on a descriptor of its own, so the card and every
// disk are read side by side instead of one after another.
// Nothing depends on them: the job's thread takes a reading only where it is the checksum of the
// very file, in the very state, that it would otherwise hash itself; in every other case (a
// failed read, a file that moved, a pause or cancel, a file never asked for) it hashes as it
// always did and so meets whatever a serial run meets, in the same place. The threads emit no
// progress, make no records and change no file. At the first sign of a pause or cancel they
// put their item back and wait for the job's thread (which then waits or throws at its own
// checkpoint), and they stop when the run ends.
// A thread held in a read by the kernel (a stalled card reader) does not hold the run: the job's
// thread waiting for its reading still answers a cancel, and a run that ends leaves such a
// thread behind, detached, to close its file and end on its own once the read returns, using
// nothing it read. Each thread owns its buffer and shares the list with the run, so both last
// as long as the thread needs them.
// On a file system installed by a test that is not shared across threads
// (FileSystem::sharedAcrossThreads), nothing is read ahead.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "StorrowCore/CopyControl.h"
#include "StorrowCore/Enumerations.h"
#include "system/Snapshot.h"

namespace StorrowCore::engine {

class ChecksumsAhead {
 public:
  static constexpr std::size_t threads = 3;  // a source and two destinations at once
  // How long the end of a run waits for a thread still in a read before leaving it behind.
  static constexpr std::chrono::milliseconds straggleWait{900};

  // A checksum as checksumFromMedium gives it, with the status of the descriptor it was read
  // through before the first read and after the last one.
  struct Reading {
    std::string checksum;
    Snapshot before;
    Snapshot after;
  };

  ChecksumsAhead(VerificationMode mode, CopyControl& control);
  // Gives up what is left and waits for the threads (see straggleWait).
  ~ChecksumsAhead();
  ChecksumsAhead(const ChecksumsAhead&) = delete;
  ChecksumsAhead& operator=(const ChecksumsAhead&) = delete;

  // Queues a file of about `bytes` to be read (once: a file already asked for stays as it is).
  // Quick mode, and a file system not shared across threads, read nothing.
  void request(const std::filesystem::path& file, std::int64_t bytes);
  // Files asked for and not yet taken, and their bytes.
  std::size_t outstanding() const;
  std::int64_t outstandingBytes() const;
  // The reading of a file asked for, once its thread is done with it; one not yet started is
  // taken back unread. While it waits for a thread, a pause holds it and a cancel throws
  // StorrowError::cancelled, as at a checkpoint. Nullopt when the file was never asked for,
  // could not be read to its end, or was given up.
  std::optional<Reading> take(const std::filesystem::path& file);
  // Waits until the reading of a file asked for is done, so that `take` gives it at once: true
  // then. False, at once, for a file never asked for (or already taken), and as soon as
  // `giveUp` says so or a pause or cancel holds the run (the item stays for `take`). `giveUp`
  // is asked with this object's lock held, each time a reading ends and on `wake`.
  bool awaitReading(const std::filesystem::path& file, const std::function<bool()>& giveUp);
  // Has `awaitReading` ask its `giveUp` again; any thread.
  void wake();

  // Waits until every thread of every run so far has ended, those left behind included.
  static void awaitAllThreads();

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
  const bool enabled_;
  std::vector<std::thread> workers_;
};

}  // namespace StorrowCore::engine
