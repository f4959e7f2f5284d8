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
  // Hashes `count` whole chunks straight from the caller's buffer; more input follows them.
  void addChunks(const std::uint8_t* data, std::uint64_t count);
  // Adds the chaining value of 2^level completed chunks and merges the finished subtrees.
  void pushSubtree(ChainingValue value, unsigned level);

  // The current chunk. It is hashed only when more input arrives, so the last chunk, even a
  // full one, always reaches finalize() here (it may have to be the root).
  std::array<std::uint8_t, 1024> chunk_{};
  std::size_t chunkLength_ = 0;
  std::uint64_t completedChunks_ = 0;
  // One chaining value per set bit of completedChunks_, the largest subtree at the bottom.
  std::array<ChainingValue, 64> stack_{};
  std::size_t stackSize_ = 0;
};

}  // namespace StorrowCore
