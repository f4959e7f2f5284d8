// The history as the state writer keeps it: its own copy, made off the window's thread from the
// list the model read and kept equal to the model's history by replaying each of the model's
// changes, so that saving a long history copies and encodes nothing on the window's thread.
// change() is called by the model's thread for every change of its history, in order; encode()
// runs on the writer's thread, applies the changes made so far and gives the file's bytes.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "Model/HistoryEntry.h"

namespace Quillmere {

class StoredHistory {
 public:
  using Change = std::function<void(std::vector<HistoryEntry>&)>;

  void change(Change change);
  // A change that makes the copy a copy of `entries` (the model's list as it was read) when
  // the changes are next applied, on whichever thread applies them. Until then `entries` must
  // not change: its owner calls awaitCopy() before each change of it.
  void copyFrom(const std::vector<HistoryEntry>& entries);
  // Returns once no copy of copyFrom is waiting to be made (at once, when none is).
  void awaitCopy();
  // The compact JSON array; throws what encoding throws (a text that is not UTF-8).
  std::string encode();
  // encode() without its bytes: the changes are applied now (the copy of copyFrom made), so
  // that the first save does not wait for them. Any thread.
  void apply();

 private:
  void applyLocked();

  std::mutex mutex_;  // guards pending_ and copying_
  std::vector<Change> pending_;
  int copying_ = 0;  // copies of copyFrom not yet made
  std::condition_variable copied_;
  std::mutex entriesMutex_;  // held while the changes are applied and the entries encoded
  std::vector<HistoryEntry> entries_;
};

}  // namespace Quillmere
