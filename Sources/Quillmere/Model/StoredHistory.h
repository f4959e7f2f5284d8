// The history as the state writer keeps it: its own copy, decoded off the window's thread from
// the document the model parsed and kept equal to the model's history by replaying each of the
// model's changes, so that saving a long history copies and encodes nothing on the window's
// thread.
// change() is called by the model's thread for every change of its history, in order; encode()
// runs on the writer's thread, applies the changes made so far and gives the file's bytes.
#pragma once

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
  // The compact JSON array; throws what encoding throws (a text that is not UTF-8).
  std::string encode();
  // encode() without its bytes: the changes are applied now, so that what they hold (the
  // loaded file's document) is freed. Any thread.
  void apply();

 private:
  void applyLocked();

  std::mutex mutex_;  // guards pending_
  std::vector<Change> pending_;
  std::mutex entriesMutex_;  // held while the changes are applied and the entries encoded
  std::vector<HistoryEntry> entries_;
};

}  // namespace Quillmere
