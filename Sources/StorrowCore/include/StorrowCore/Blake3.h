// BLAKE3 in its default hash mode with a 32-byte output. Streaming: update() any number of
// times with pieces of any length, then finalize() once. One instance per thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace StorrowCore {

class Blake3 {
 public:
  Blake3();
  void update(const void* data, std::size_t length);
  // The 64-digit lower-case hex text of the 32-byte output.
  std::string finalize() const;

 private:
  using ChainingValue = std::array<std::uint32_t, 8>;
  struct Output;

  // The output node of the buffered chunk: every block compressed but the last.
  Output chunkOutput() const;
  // Hashes the buffered chunk, which is full and known not to be the last one.
  void completeBufferedChunk();
  // Hashes `count` whole chunks straight from the caller's buffer. The last subtree they end
  // with is held back in pending_, since it may end the input.
  void addChunks(const std::uint8_t* data, std::uint64_t count);
  // Adds the chaining value of the 2^level chunks that end at completedChunks_ and merges the
  // finished subtrees. Only for a subtree known not to end the input.
  void pushSubtree(ChainingValue value, unsigned level);
  // More input follows the held-back subtree: it is an ordinary node after all.
  void pushPending();

  // The current chunk. It is hashed only when more input arrives, so a partial last chunk,
  // and a full one that would be the whole input, always reach finalize() here.
  std::array<std::uint8_t, 1024> chunk_{};
  std::size_t chunkLength_ = 0;
  // Every chunk hashed so far, the pending subtree's included.
  std::uint64_t completedChunks_ = 0;
  // One chaining value per set bit of the chunks before the pending subtree, the largest
  // subtree at the bottom.
  std::array<ChainingValue, 64> stack_{};
  std::size_t stackSize_ = 0;
  // The last whole subtree hashed while no more input was known to follow it. Its merges wait
  // for more input, since the last of them may give the root. Never the whole input: chunks
  // on the stack come before it, or the buffered chunk after it.
  bool hasPending_ = false;
  ChainingValue pending_{};
  unsigned pendingLevel_ = 0;
};

}  // namespace StorrowCore
