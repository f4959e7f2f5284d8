// Chooses the widest BLAKE3 kernel this processor runs, once, and lets tests force another.
#include <atomic>
#include <stdexcept>

#include "Blake3Kernels.h"

namespace StorrowCore::engine::blake3 {
namespace {

Implementation detect() { return Implementation::portable; }

// The function-local static is initialised on first use, and C++ makes that thread-safe, so a
// caller running during another file's static initialisation still finds a valid choice.
std::atomic<Implementation>& active() {
  static std::atomic<Implementation> implementation{detect()};
  return implementation;
}

}  // namespace

std::vector<Implementation> availableImplementations() { return {Implementation::portable}; }

// Relaxed order is enough because the atomic publishes no other data, just its own value.
Implementation activeImplementation() { return active().load(std::memory_order_relaxed); }

// The store happens only after a match in availableImplementations(), so a rejected value such as
// avx2, absent from that list, throws and leaves the earlier choice in place.
void useImplementation(Implementation implementation) {
  for (Implementation available : availableImplementations()) {
    if (available == implementation) {
      active().store(implementation, std::memory_order_relaxed);
      return;
    }
  }
  throw std::invalid_argument("BLAKE3 kernel not available on this processor");
}

void hashMany(const std::uint8_t* input, std::size_t count, std::size_t blocks, std::uint64_t counter,
              bool incrementCounter, std::uint32_t flags, std::uint32_t flagsStart, std::uint32_t flagsEnd,
              std::uint8_t* out) {
  hashManyPortable(input, count, blocks, counter, incrementCounter, flags, flagsStart, flagsEnd, out);
}

}  // namespace StorrowCore::engine::blake3
