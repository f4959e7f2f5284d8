// XXH64 with seed 0. Streaming: update() with pieces of any length, then finalize() once.
// One instance per thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace StorrowCore {

class XXHash64 {
 public:
  XXHash64();
  void update(const void* data, std::size_t length);
  std::uint64_t digest() const;
  // The canonical 16-digit lower-case hex text, most significant digit first.
  std::string finalize() const;

 private:
  // Consumes whole 32-byte stripes straight from `data`; returns the bytes used.
  std::size_t consumeStripes(const std::uint8_t* data, std::size_t length);

  std::array<std::uint64_t, 4> accumulators_{};
  std::uint64_t totalLength_ = 0;
  // Input not yet consumed: always fewer than 32 bytes between calls.
  std::array<std::uint8_t, 32> buffer_{};
  std::size_t buffered_ = 0;
};

}  // namespace StorrowCore
