// Chooses the widest BLAKE3 kernel this processor runs, once, and lets tests force another.
#include <atomic>
#include <stdexcept>

#include "checksums/Blake3Kernels.h"

namespace StorrowCore::engine::blake3 {
namespace {

// __builtin_cpu_supports also checks that the system saves the wide registers (XGETBV).
// Each kernel hands its leftovers to the narrower ones, so it needs their instruction sets
// too; every real processor has them, but a virtual machine may hide any of them.
bool processorHas(Implementation implementation) {
  switch (implementation) {
    case Implementation::portable: return true;
#ifdef STORROW_BLAKE3_X86
    case Implementation::sse41: return __builtin_cpu_supports("sse4.1");
    case Implementation::avx2: return __builtin_cpu_supports("avx2") && processorHas(Implementation::sse41);
    case Implementation::avx512:
      return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
             __builtin_cpu_supports("avx512bw") && processorHas(Implementation::avx2);
#else
    case Implementation::sse41:
    case Implementation::avx2:
    case Implementation::avx512: return false;
#endif
  }
  return false;
}

// Tests from widest to narrowest, so the first hit wins. Nothing is tested for portable, which
// runs everywhere.
Implementation widest() {
  if (processorHas(Implementation::avx512)) return Implementation::avx512;
  if (processorHas(Implementation::avx2)) return Implementation::avx2;
  if (processorHas(Implementation::sse41)) return Implementation::sse41;
  return Implementation::portable;
}

// The function-local static runs widest() at the first call only, and the language makes that
// initialization safe when several threads arrive together. It also works if another file's static
// initializer hashes something.
std::atomic<Implementation>& active() {
  static std::atomic<Implementation> implementation{widest()};
  return implementation;
}

}  // namespace

const char* implementationName(Implementation implementation) {
  switch (implementation) {
    case Implementation::portable: return "portable";
    case Implementation::sse41: return "sse4.1";
    case Implementation::avx2: return "avx2";
    case Implementation::avx512: return "avx512";
  }
  return "unknown";
}

std::vector<Implementation> availableImplementations() {
  std::vector<Implementation> available;
  // Narrowest first, so the result is never empty: portable always passes.
  for (Implementation implementation :
       {Implementation::portable, Implementation::sse41, Implementation::avx2, Implementation::avx512})
    if (processorHas(implementation)) available.push_back(implementation);
  return available;
}

// Relaxed order is enough because the value guards no other data, and a thread that still sees the
// old choice computes the same bytes.
Implementation activeImplementation() { return active().load(std::memory_order_relaxed); }

void useImplementation(Implementation implementation) {
  // Checked before the store, so a refused request leaves the active choice as it was.
  if (!processorHas(implementation)) throw std::invalid_argument("BLAKE3 kernel not available on this processor");
  active().store(implementation, std::memory_order_relaxed);
}

// previous_ is read before the switch. If useImplementation throws, the destructor does not run,
// and nothing needs putting back because the choice has not changed.
ScopedImplementation::ScopedImplementation(Implementation implementation) : previous_(activeImplementation()) {
  useImplementation(implementation);
}

// Stores directly instead of calling useImplementation, which could throw: previous_ was already
// active, so it needs no second check. Nested scopes must end in reverse order to restore the
// right value.
ScopedImplementation::~ScopedImplementation() { active().store(previous_, std::memory_order_relaxed); }

void hashMany(const std::uint8_t* input, std::size_t count, std::size_t blocks, std::uint64_t counter,
              bool incrementCounter, std::uint32_t flags, std::uint32_t flagsStart, std::uint32_t flagsEnd,
              std::uint8_t* out) {
#ifdef STORROW_BLAKE3_X86
  // Read once, so a change by another thread cannot alter the path in the middle of this call.
  const Implementation implementation = activeImplementation();
  const std::size_t stride = blocks * blockLength;
  // Leftovers of eight and four still go through a vector (processorHas made sure of it).
  if (implementation == Implementation::avx512) {
    // Each loop takes what the wider one left. With AVX-512, 31 inputs go as 16, 8 and 4, and the
    // last 3 reach the portable kernel.
    for (; count >= 16; count -= 16, input += 16 * stride, out += 16 * 32) {
      hashSixteenAvx512(input, blocks, counter, incrementCounter, flags, flagsStart, flagsEnd, out);
      // The counter moves with the input, so the next batch continues the numbering. Parents keep
      // the same counter throughout.
      if (incrementCounter) counter += 16;
    }
  }
  if (implementation == Implementation::avx512 || implementation == Implementation::avx2) {
    for (; count >= 8; count -= 8, input += 8 * stride, out += 8 * 32) {
      hashEightAvx2(input, blocks, counter, incrementCounter, flags, flagsStart, flagsEnd, out);
      if (incrementCounter) counter += 8;
    }
  }
  if (implementation != Implementation::portable) {
    for (; count >= 4; count -= 4, input += 4 * stride, out += 4 * 32) {
      hashFourSse41(input, blocks, counter, incrementCounter, flags, flagsStart, flagsEnd, out);
      if (incrementCounter) counter += 4;
    }
  }
#endif
  // Takes the 0 to 3 inputs left by the vector loops, or all of them when portable is active. A
  // count of zero writes nothing.
  hashManyPortable(input, count, blocks, counter, incrementCounter, flags, flagsStart, flagsEnd, out);
}

}  // namespace StorrowCore::engine::blake3
