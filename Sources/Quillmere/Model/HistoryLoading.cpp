#include "Model/HistoryLoading.h"

#include <algorithm>

#include "Model/ModelTexts.h"
#include "Model/SplitWork.h"

namespace Quillmere {
namespace {

// Entries one thread copies at least: fewer are not worth a thread's start.
constexpr std::size_t kEntriesCopiedPerThread = 1024;

}  // namespace

std::optional<LoadedHistory> readHistory(const HistoryFileLoad& load, const EngineCalls& engine) {
  LoadedHistory history;
  if (!load([&](std::string_view bytes) { history.entries = historyFromText(bytes); })) return std::nullopt;
  // Repairs stay in memory; "history.json" keeps the old values until the next save.
  for (auto& entry : history.entries) {
    if (entry.count == 0 && entry.reportPath && engine.recordedSourceSummary) {
      if (auto summary = engine.recordedSourceSummary(*entry.reportPath)) {
        entry.count = summary->count;
        entry.bytes = summary->bytes;
      }
    }
    if (entry.status == ModelTexts::statusRunning || entry.status == ModelTexts::statusWaitingForDevice) {
      entry.status = ModelTexts::statusInterrupted;
      entry.detail = ModelTexts::interruptedDetail;
    }
  }
  // With the same room on top as the model's list; a long one is copied on a few threads.
  history.stored.reserve(history.entries.capacity());
  history.stored.resize(history.entries.size());
  splitWork(history.entries.size(), kEntriesCopiedPerThread, [&](std::size_t begin, std::size_t end) {
    std::copy(history.entries.begin() + static_cast<std::ptrdiff_t>(begin),
              history.entries.begin() + static_cast<std::ptrdiff_t>(end),
              history.stored.begin() + static_cast<std::ptrdiff_t>(begin));
  });
  return history;
}

void HistoryHandOver::put(std::optional<LoadedHistory> history, const std::function<void()>& announce) {
  {
    std::lock_guard lock(mutex_);
    history_ = std::move(history);
    if (announce) announce();
    ready_ = true;
  }
  put_.notify_all();
}

bool HistoryHandOver::ready() {
  std::lock_guard lock(mutex_);
  return ready_;
}

std::optional<LoadedHistory> HistoryHandOver::take() {
  std::lock_guard lock(mutex_);
  if (!ready_) return std::nullopt;
  return std::exchange(history_, std::nullopt);
}

std::optional<LoadedHistory> HistoryHandOver::wait() {
  std::unique_lock lock(mutex_);
  put_.wait(lock, [&] { return ready_; });
  return std::exchange(history_, std::nullopt);
}

}  // namespace Quillmere
