/*
 * Collects changes under one mutex and replays them on the entries under another, so adding a
 * change never waits for a long encoding.
 */
#include "Model/StoredHistory.h"

namespace Quillmere {

void StoredHistory::change(Change change) {
  std::lock_guard lock(mutex_);
  pending_.push_back(std::move(change));
}

void StoredHistory::apply() {
  std::lock_guard entriesLock(entriesMutex_);
  applyLocked();
}

void StoredHistory::applyLocked() {
  std::vector<Change> changes;
  {
    std::lock_guard lock(mutex_);
    changes.swap(pending_);
  }
  for (auto& change : changes) change(entries_);
}

std::string StoredHistory::encode() {
  std::lock_guard entriesLock(entriesMutex_);
  // Same lock as the encoding: no other replay comes between.
  applyLocked();
  return historyToJson(entries_).dump();
}

}  // namespace Quillmere
