// Lays out the PDF's report lines on several threads at once and hands the results back in
// the order the lines came: pango's layout is the larger half of the PDF's cost and each line
// is laid out alone, so that the lines go in chunks to the pool's threads, each with its own
// layouter (and pango context), while the caller places them on pages one chunk after the
// other. At most a few chunks are in flight, so that a document of any length holds only them.
// The caller's thread is the only one that calls the pool.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "PdfLineLayout.h"

namespace Quillmere {

class PdfLayoutPool {
 public:
  using Handler = std::function<void(PdfLaidLines&)>;

  // A thread per layouter (the layouters outlive the pool); with none to be had, the calls lay
  // the chunks out themselves with the first layouter. `chunksAhead` chunks may be in flight.
  PdfLayoutPool(const std::vector<PdfLineLayouter*>& layouters, std::size_t chunksAhead);
  PdfLayoutPool(const PdfLayoutPool&) = delete;
  PdfLayoutPool& operator=(const PdfLayoutPool&) = delete;
  // Stops the threads once their current chunk is laid out, and waits for them.
  ~PdfLayoutPool();

  // Hands `lines` (the first of them the title when `startsWithTitle`) to the threads. While
  // `chunksAhead` chunks are in flight it first hands the oldest, once laid out, to `handler`.
  // Rethrows what laying out a chunk threw, and what `handler` throws.
  void submit(std::vector<std::string> lines, bool startsWithTitle, const Handler& handler);
  // Hands every chunk still in flight to `handler`, in order.
  void finish(const Handler& handler);

 private:
  struct Chunk {
    std::vector<std::string> lines;
    bool startsWithTitle = false;
    std::optional<PdfLaidLines> laid;
    std::exception_ptr failure;
  };

  void work(PdfLineLayouter& layouter);
  void handOldest(const Handler& handler);

  PdfLineLayouter* inlineLayouter_ = nullptr;  // when no thread could be had
  const std::size_t chunksAhead_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Chunk> chunks_;  // in flight, oldest first
  std::size_t untaken_ = 0;   // the newest chunks that no thread has taken yet
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace Quillmere
