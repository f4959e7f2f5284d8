// BLAKE3's compression function and the kernels that hash many equal-length inputs at once
// (portable, and SSE4.1, AVX2 and AVX-512 where the processor has them), with the runtime choice
// between them. The kernels are pure functions; the choice is process-wide and atomic, and
// changing it while other threads hash is harmless: every kernel gives the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The vector kernels are built for x86 only; elsewhere the portable kernel does everything.
#if defined(__x86_64__) || defined(__i386__)
#define STORROW_BLAKE3_X86 1
#endif

namespace StorrowCore::engine::blake3 {

inline constexpr std::size_t blockLength = 64;
inline constexpr std::size_t chunkLength = 1024;
inline constexpr std::size_t blocksPerChunk = chunkLength / blockLength;

// Domain flags of a compression.
inline constexpr std::uint32_t chunkStart = 1;
inline constexpr std::uint32_t chunkEnd = 2;
inline constexpr std::uint32_t parent = 4;
inline constexpr std::uint32_t root = 8;

// Plain arrays rather than std::array: the vector kernels are compiled with wider instruction
// sets and must not instantiate any inline function that other files share.
inline constexpr std::uint32_t iv[8] = {0x6A09E667, 0xBB67AE85, 0x3C6EF372, 0xA54FF53A,
                                        0x510E527F, 0x9B05688C, 0x1F83D9AB, 0x5BE0CD19};
inline constexpr std::uint8_t messagePermutation[16] = {2, 6, 3, 10, 7, 0, 4, 13, 1, 11, 12, 5, 9, 14, 15, 8};
// The message word order of each of the seven rounds: round r + 1 takes word
// messagePermutation[i] of round r's order as its word i (checked where it is compiled).
inline constexpr std::uint8_t messageSchedule[7][16] = {
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {2, 6, 3, 10, 7, 0, 4, 13, 1, 11, 12, 5, 9, 14, 15, 8},
    {3, 4, 10, 12, 13, 2, 7, 14, 6, 5, 9, 0, 11, 15, 8, 1}, {10, 7, 12, 9, 14, 3, 13, 15, 4, 0, 11, 2, 5, 8, 1, 6},
    {12, 13, 9, 11, 15, 10, 14, 8, 7, 2, 5, 3, 0, 1, 6, 4}, {9, 14, 11, 5, 8, 12, 15, 1, 13, 3, 0, 10, 2, 6, 4, 7},
    {11, 15, 5, 0, 1, 9, 8, 6, 14, 10, 2, 12, 3, 4, 7, 13},
};

// The sixteen little-endian words of a 64-byte block.
void loadBlock(const std::uint8_t* bytes, std::uint32_t words[16]);
// Eight words as 32 little-endian bytes, and back.
void storeChainingValue(const std::uint32_t words[8], std::uint8_t* bytes);
void loadChainingValue(const std::uint8_t* bytes, std::uint32_t words[8]);

// Replaces `cv` with the first eight words of the compression of `block` (the chaining value
// of a node, and also the 32-byte output when ROOT is among the flags).
void compress(std::uint32_t cv[8], const std::uint32_t block[16], std::uint64_t counter, std::uint32_t blockLength,
              std::uint32_t flags);

// Hashes `count` inputs lying back to back at `input`, each `blocks` whole 64-byte blocks,
// each starting from the IV. Input i uses the counter `counter + i` (or `counter` when
// incrementCounter is false), `flags` on every block, `flagsStart` also on its first block
// and `flagsEnd` also on its last. Writes input i's chaining value as 32 little-endian bytes
// to out + 32 * i. `out` must not overlap `input`.
// Chunks: 16 blocks, incrementing counter, flags 0, chunkStart, chunkEnd. Parents: 1 block
// (two child chaining values), counter 0, flags parent.
void hashManyPortable(const std::uint8_t* input, std::size_t count, std::size_t blocks, std::uint64_t counter,
                      bool incrementCounter, std::uint32_t flags, std::uint32_t flagsStart, std::uint32_t flagsEnd,
                      std::uint8_t* out);

#ifdef STORROW_BLAKE3_X86
// hashManyPortable for exactly four (SSE4.1), eight (AVX2) or sixteen (AVX-512) inputs, one
// per vector lane. Call only when the processor has the instruction set.
void hashFourSse41(const std::uint8_t* input, std::size_t blocks, std::uint64_t counter, bool incrementCounter,
                   std::uint32_t flags, std::uint32_t flagsStart, std::uint32_t flagsEnd, std::uint8_t* out);
void hashEightAvx2(const std::uint8_t* input, std::size_t blocks, std::uint64_t counter, bool incrementCounter,
                   std::uint32_t flags, std::uint32_t flagsStart, std::uint32_t flagsEnd, std::uint8_t* out);
void hashSixteenAvx512(const std::uint8_t* input, std::size_t blocks, std::uint64_t counter, bool incrementCounter,
                       std::uint32_t flags, std::uint32_t flagsStart, std::uint32_t flagsEnd, std::uint8_t* out);
#endif

enum class Implementation { portable, sse41, avx2, avx512 };
// "portable", "sse4.1", "avx2" or "avx512".
const char* implementationName(Implementation implementation);

// The kernels this processor can run, portable first.
std::vector<Implementation> availableImplementations();
Implementation activeImplementation();
// Tests only: runs every later hash through `implementation` (and the narrower kernels below
// it for leftovers). Throws std::invalid_argument when this processor cannot run it.
void useImplementation(Implementation implementation);

// Tests only: forces one kernel for the object's lifetime, then puts back the one before.
// Throws std::invalid_argument as useImplementation.
class ScopedImplementation {
 public:
  explicit ScopedImplementation(Implementation implementation);
  ~ScopedImplementation();
  ScopedImplementation(const ScopedImplementation&) = delete;
  ScopedImplementation& operator=(const ScopedImplementation&) = delete;

 private:
  Implementation previous_;
};

// hashManyPortable's contract, through the widest kernel of the active implementation.
void hashMany(const std::uint8_t* input, std::size_t count, std::size_t blocks, std::uint64_t counter,
              bool incrementCounter, std::uint32_t flags, std::uint32_t flagsStart, std::uint32_t flagsEnd,
              std::uint8_t* out);

}  // namespace StorrowCore::engine::blake3
