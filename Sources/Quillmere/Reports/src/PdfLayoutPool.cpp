/*
 * Chunks pass through one deque guarded by one mutex: submit() appends at the back, the threads
 * take the oldest untaken chunk and fill it in place, and handOldest() removes the front once it
 * is laid out. Results thus reach the handler in order, even when a later chunk is ready first.
 * The one condition variable serves threads and caller alike, so each change wakes them all.
 */
#include "PdfLayoutPool.h"

#include <system_error>

namespace Quillmere {

// A limit of 0 becomes 1: with 0, submit() would never find room and would wait on the front of an
// empty deque.
PdfLayoutPool::PdfLayoutPool(const std::vector<PdfLineLayouter*>& layouters, std::size_t chunksAhead)
    : chunksAhead_(chunksAhead < 1 ? 1 : chunksAhead) {
  for (PdfLineLayouter* layouter : layouters) {
    try {
      threads_.emplace_back([this, layouter] { work(*layouter); });
    } catch (const std::system_error&) {
      break;  // fewer threads, or none: the calls lay out what no thread does
    }
  }
  if (threads_.empty() && !layouters.empty()) inlineLayouter_ = layouters.front();
}

PdfLayoutPool::~PdfLayoutPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void PdfLayoutPool::work(PdfLineLayouter& layouter) {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stopping_ || untaken_ > 0; });
    if (stopping_) return;
    // The untaken chunks are the last untaken_ of the deque, so this is the oldest of them: with 3
    // in flight and 2 untaken, index 1.
    Chunk& chunk = chunks_[chunks_.size() - untaken_];
    --untaken_;
    lock.unlock();
    // The chunk stays where it is: only the caller removes chunks, and only laid out ones.
    std::optional<PdfLaidLines> laid;
    std::exception_ptr failure;
    try {
      laid = layouter.lay(chunk.lines, chunk.startsWithTitle);
    } catch (...) {
      failure = std::current_exception();
    }
    lock.lock();
    chunk.laid = std::move(laid);
    chunk.failure = failure;
    changed_.notify_all();
  }
}

void PdfLayoutPool::submit(std::vector<std::string> lines, bool startsWithTitle, const Handler& handler) {
  if (inlineLayouter_ != nullptr) {
    PdfLaidLines laid = inlineLayouter_->lay(lines, startsWithTitle);
    handler(laid);
    return;
  }
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (chunks_.size() < chunksAhead_) {
        Chunk& chunk = chunks_.emplace_back();
        chunk.lines = std::move(lines);
        chunk.startsWithTitle = startsWithTitle;
        ++untaken_;
        changed_.notify_all();
        return;
      }
    }
    handOldest(handler);
  }
}

void PdfLayoutPool::finish(const Handler& handler) {
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (chunks_.empty()) return;
    }
    handOldest(handler);
  }
}

void PdfLayoutPool::handOldest(const Handler& handler) {
  std::optional<PdfLaidLines> laid;
  {
    std::unique_lock lock(mutex_);
    // front() needs a chunk to be there: submit() comes here only with the deque full, finish()
    // only after finding it not empty.
    changed_.wait(lock, [&] { return chunks_.front().laid || chunks_.front().failure; });
    if (chunks_.front().failure) {
      std::exception_ptr failure = chunks_.front().failure;
      // Removed before the rethrow, so that a later call goes on with the next chunk instead of
      // meeting the same failure again.
      chunks_.pop_front();
      std::rethrow_exception(failure);
    }
    laid = std::move(chunks_.front().laid);
    chunks_.pop_front();
  }
  // Called without the lock, so that the threads go on taking and storing chunks while the handler
  // works.
  handler(*laid);
}

}  // namespace Quillmere
