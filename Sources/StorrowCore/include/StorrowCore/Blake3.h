// BLAKE3 in its default hash mode with a 32-byte output. Streaming: update() any number of
// times with pieces of any length, then finalize() once. One instance per thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace StorrowCore {

class Blake3 {
 public:
  Blake3();
  void update(const void* data, std::size_t length);
  // The 64-digit lower-case hex text of the 32-byte output.
  std::string finalize() const;

 private:
  struct Output;
  Output chunkOutput() const;

  std::array<std::uint8_t, 1024> chunk_{};
  std::size_t chunkLength_ = 0;
  std::uint64_t completedChunks_ = 0;
  std::vector<std::array<std::uint32_t, 8>> stack_;
};

}  // namespace StorrowCore
