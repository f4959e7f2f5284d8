// The one thread that writes the state files, so that the window never waits for an encoding
// or a disk. Writes are taken in the order they were asked for; a file asked for again before
// its turn is written once, with the newest content (the last state wins), and every write is
// the file's durable replace (StateFile::write, which first sets an unreadable file aside).
// A file whose write failed keeps its newest content and is written again as soon as a later
// write of any state file succeeds (room on the disk again), so that what is in memory reaches
// the disk without waiting for that file's next change.
// The files are read through the writer too, on the calling thread, before their first write.
// Requests come from one thread (the model's); outcomes are handed to `report` on the writer's
// thread, in order. Destruction writes whatever was asked for and ends the thread.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Model/StateFile.h"

namespace Quillmere {

class StateWriter {
 public:
  // Runs on the writer's thread and gives the file's bytes; throws a std::exception, whose text
  // is reported, when its value cannot be encoded.
  using Encoder = std::function<std::string()>;

  struct Outcome {
    std::size_t file = 0;  // as numbered by the constructor
    // The value could not be encoded: nothing was written.
    std::optional<std::string> encodeError;
    StateFile::WriteOutcome write;
    // A write that failed before, tried again after another state file was written.
    bool repeated = false;
  };
  using Report = std::function<void(Outcome)>;

  StateWriter(std::vector<StateFile> files, Report report);
  ~StateWriter();
  StateWriter(const StateWriter&) = delete;
  StateWriter& operator=(const StateWriter&) = delete;

  // The file's name, as the messages name it. Any thread.
  std::string fileName(std::size_t file) const { return slots_[file].file.fileName(); }

  // StateFile::load on the calling thread; false without reading once the file was written.
  bool load(std::size_t file, const std::function<void(std::string_view bytes)>& decode);

  void write(std::size_t file, Encoder encode);

  // Returns once every write asked for so far is done and reported.
  void drain();

 private:
  struct Slot {
    StateFile file;
    Encoder pending;  // the newest content not yet written
    bool queued = false;
    bool written = false;   // asked for at least once
    Encoder failed;         // the content of a failed write, kept for the next attempt
    bool retrying = false;  // that attempt is in the order
  };
  struct Task {
    std::size_t file;
    bool repeated;
  };

  void run();
  Outcome writeOne(std::size_t file, const Encoder& encode, bool repeated);

  std::vector<Slot> slots_;
  Report report_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Task> order_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace Quillmere
