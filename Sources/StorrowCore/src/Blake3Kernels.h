// BLAKE3's compression function and the kernels that hash many equal-length inputs at once
// (portable, and SSE4.1 and AVX2 where the processor has them), with the runtime choice
// between them. The kernels are pure functions; the choice is process-wide and atomic.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace StorrowCore::engine::blake3 {

inline constexpr std::size_t blockLength = 64;
inline constexpr std::size_t chunkLength = 1024;
inline constexpr std::size_t blocksPerChunk = chunkLength / blockLength;

// Domain flags of a compression.
inline constexpr std::uint32_t chunkStart = 1;
inline constexpr std::uint32_t chunkEnd = 2;
inline constexpr std::uint32_t parent = 4;
inline constexpr std::uint32_t root = 8;

inline constexpr std::array<std::uint32_t, 8> iv{0x6A09E667, 0xBB67AE85, 0x3C6EF372, 0xA54FF53A,
                                                 0x510E527F, 0x9B05688C, 0x1F83D9AB, 0x5BE0CD19};

// The word order of the message in each of the seven rounds: round r + 1 takes word
// permutation[i] of round r's order as its word i.
inline constexpr std::array<std::array<std::uint8_t, 16>, 7> messageSchedule = [] {
  constexpr std::array<std::uint8_t, 16> permutation{2, 6, 3, 10, 7, 0, 4, 13, 1, 11, 12, 5, 9, 14, 15, 8};
  std::array<std::array<std::uint8_t, 16>, 7> schedule{};
  for (std::uint8_t i = 0; i < 16; ++i) schedule[0][i] = i;
  for (std::size_t r = 1; r < 7; ++r)
    for (std::size_t i = 0; i < 16; ++i) schedule[r][i] = schedule[r - 1][permutation[i]];
  return schedule;
}();

// The sixteen little-endian words of a 64-byte block.
void loadBlock(const std::uint8_t* bytes, std::uint32_t words[16]);
// Eight words as 32 little-endian bytes, and back.
void storeChainingValue(const std::uint32_t words[8], std::uint8_t* bytes);
void loadChainingValue(const std::uint8_t* bytes, std::uint32_t words[8]);

// Replaces `cv` with the first eight words of the compression of `block` (the chaining value
// of a node, and also the 32-byte output when ROOT is among the flags).
void compress(std::uint32_t cv[8], const std::uint32_t block[16], std::uint64_t counter,
              std::uint32_t blockLength, std::uint32_t flags);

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

enum class Implementation { portable, sse41, avx2 };

// The kernels this processor can run, portable first.
std::vector<Implementation> availableImplementations();
Implementation activeImplementation();
// Tests only: runs every later hash through `implementation` (and the narrower kernels below
// it for leftovers). Throws std::invalid_argument when this processor cannot run it.
void useImplementation(Implementation implementation);

// hashManyPortable's contract, through the widest kernel of the active implementation.
void hashMany(const std::uint8_t* input, std::size_t count, std::size_t blocks, std::uint64_t counter,
              bool incrementCounter, std::uint32_t flags, std::uint32_t flagsStart, std::uint32_t flagsEnd,
              std::uint8_t* out);

}  // namespace StorrowCore::engine::blake3
