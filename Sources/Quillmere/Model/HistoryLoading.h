// Reading "history.json" at start-up: the file decoded into the model's list and the state
// writer's copy, with the repair (entries that were running or waiting for their device when
// the program ended become interrupted ones; an entry without a count takes its report's).
// A short history is read on the window's thread while the model starts; a long one is read
// on the model's pool and handed over to the window's thread through a HistoryHandOver.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "Model/EngineCalls.h"
#include "Model/HistoryEntry.h"

namespace Quillmere {

// The largest "history.json" read while the model starts (some 250 entries, a few
// milliseconds); a longer one is read on the pool.
inline constexpr std::uintmax_t kHistoryReadAtOnceBytes = 256 * 1024;

struct LoadedHistory {
  std::vector<HistoryEntry> entries;  // the model's list, repaired
  std::vector<HistoryEntry> stored;   // the writer's copy of the same list
};

// The file as StorrowModel::loadStateFile reads it: false when it is missing or does not decode.
using HistoryFileLoad = std::function<bool(const std::function<void(std::string_view bytes)>& decode)>;

// Reads, decodes and repairs the history; nothing when the file is missing or unreadable. Any
// thread; a long history is decoded and copied on a few threads of its own meanwhile, and the
// repair reads reports through `engine` on the calling thread.
std::optional<LoadedHistory> readHistory(const HistoryFileLoad& load, const EngineCalls& engine);

// The history read on the pool, waiting for the window's thread to take it. The reading side
// puts it once; the window's thread takes it once, when the announcement arrives or, if the
// model ends first, by waiting for it.
class HistoryHandOver {
 public:
  // Stores the result and calls `announce` before the store is visible to wait(), so that
  // whoever returns from wait() knows the reading side is done with the model.
  void put(std::optional<LoadedHistory> history, const std::function<void()>& announce);
  // False while the history is still being read.
  bool ready();
  // The result once put (nothing for a missing or unreadable file); only the first of take()
  // and wait() gets the entries.
  std::optional<LoadedHistory> take();
  std::optional<LoadedHistory> wait();

 private:
  std::mutex mutex_;
  std::condition_variable put_;
  bool ready_ = false;
  std::optional<LoadedHistory> history_;
};

}  // namespace Quillmere
