// The portable BLAKE3 compression function and kernel: one input at a time.
#include <bit>
#include <cstring>

#include "checksums/Blake3Kernels.h"

namespace StorrowCore::engine::blake3 {
namespace {

// Evaluated at compile time, so a mistyped table entry stops the build. For example, round 2 word
// 0: messagePermutation[0] is 2, round 1 holds 3 at place 2, and the table's round 2 does start
// with 3.
constexpr bool scheduleFollowsThePermutation() {
  for (int r = 1; r < 7; ++r)
    for (int i = 0; i < 16; ++i)
      if (messageSchedule[r][i] != messageSchedule[r - 1][messagePermutation[i]]) return false;
  // The loop above only ties each round to the one before; this anchors round 0 to the plain word
  // order.
  for (int i = 0; i < 16; ++i)
    if (messageSchedule[0][i] != i) return false;
  return true;
}
static_assert(scheduleFollowsThePermutation());

// Additions wrap modulo 2^32, as unsigned arithmetic guarantees. Each line uses the word the line
// before has just changed, so the steps cannot be reordered.
inline void g(std::uint32_t* s, int a, int b, int c, int d, std::uint32_t x, std::uint32_t y) {
  s[a] = s[a] + s[b] + x;
  s[d] = std::rotr(s[d] ^ s[a], 16);
  s[c] = s[c] + s[d];
  s[b] = std::rotr(s[b] ^ s[c], 12);
  s[a] = s[a] + s[b] + y;
  s[d] = std::rotr(s[d] ^ s[a], 8);
  s[c] = s[c] + s[d];
  s[b] = std::rotr(s[b] ^ s[c], 7);
}

inline void compressWords(std::uint32_t cv[8], const std::uint32_t m[16], std::uint64_t counter, std::uint32_t length,
                          std::uint32_t flags) {
  // The state as a 4 by 4 matrix in rows: two rows of chaining value, one of IV words, and one
  // with the counter's low and high halves, the length and the flags.
  std::uint32_t s[16] = {cv[0],
                         cv[1],
                         cv[2],
                         cv[3],
                         cv[4],
                         cv[5],
                         cv[6],
                         cv[7],
                         iv[0],
                         iv[1],
                         iv[2],
                         iv[3],
                         static_cast<std::uint32_t>(counter),
                         static_cast<std::uint32_t>(counter >> 32),
                         length,
                         flags};
  for (const auto& order : messageSchedule) {
    // The first four calls mix the columns. They touch separate words, so their order among
    // themselves does not matter.
    g(s, 0, 4, 8, 12, m[order[0]], m[order[1]]);
    g(s, 1, 5, 9, 13, m[order[2]], m[order[3]]);
    g(s, 2, 6, 10, 14, m[order[4]], m[order[5]]);
    g(s, 3, 7, 11, 15, m[order[6]], m[order[7]]);
    // The next four mix the diagonals and need all columns finished. Over the eight calls each
    // message word is used exactly once.
    g(s, 0, 5, 10, 15, m[order[8]], m[order[9]]);
    g(s, 1, 6, 11, 12, m[order[10]], m[order[11]]);
    g(s, 2, 7, 8, 13, m[order[12]], m[order[13]]);
    g(s, 3, 4, 9, 14, m[order[14]], m[order[15]]);
  }
  // Folds the lower half of the state into the upper. Overwriting cv is fine here, since its old
  // words were copied into s.
  for (int i = 0; i < 8; ++i) cv[i] = s[i] ^ s[i + 8];
}

}  // namespace

void loadBlock(const std::uint8_t* bytes, std::uint32_t words[16]) {
  // memcpy because bytes may have any alignment; a cast to a word pointer would require an aligned
  // one.
  std::memcpy(words, bytes, blockLength);
  if constexpr (std::endian::native == std::endian::big)
    for (int i = 0; i < 16; ++i) words[i] = __builtin_bswap32(words[i]);
}

void storeChainingValue(const std::uint32_t words[8], std::uint8_t* bytes) {
  if constexpr (std::endian::native == std::endian::big) {
    // words is const, so the swap needs its own copy.
    std::uint32_t swapped[8];
    for (int i = 0; i < 8; ++i) swapped[i] = __builtin_bswap32(words[i]);
    std::memcpy(bytes, swapped, 32);
  } else {
    std::memcpy(bytes, words, 32);
  }
}

void loadChainingValue(const std::uint8_t* bytes, std::uint32_t words[8]) {
  std::memcpy(words, bytes, 32);
  if constexpr (std::endian::native == std::endian::big)
    for (int i = 0; i < 8; ++i) words[i] = __builtin_bswap32(words[i]);
}

void compress(std::uint32_t cv[8], const std::uint32_t block[16], std::uint64_t counter, std::uint32_t length,
              std::uint32_t flags) {
  compressWords(cv, block, counter, length, flags);
}

void hashManyPortable(const std::uint8_t* input, std::size_t count, std::size_t blocks, std::uint64_t counter,
                      bool incrementCounter, std::uint32_t flags, std::uint32_t flagsStart, std::uint32_t flagsEnd,
                      std::uint8_t* out) {
  for (std::size_t i = 0; i < count; ++i) {
    // Every input starts afresh from the IV; nothing carries over from the one before.
    std::uint32_t cv[8] = {iv[0], iv[1], iv[2], iv[3], iv[4], iv[5], iv[6], iv[7]};
    std::uint32_t block[16];
    for (std::size_t b = 0; b < blocks; ++b) {
      loadBlock(input, block);
      // For a 16-block chunk, block 0 gets chunkStart, block 15 gets chunkEnd and those between
      // get only flags. With a single block both conditions hold, so it gets both.
      std::uint32_t blockFlags = flags | (b == 0 ? flagsStart : 0) | (b + 1 == blocks ? flagsEnd : 0);
      compressWords(cv, block, counter, blockLength, blockFlags);
      // Inputs lie back to back, so after the last block this already points at the next input.
      input += blockLength;
    }
    storeChainingValue(cv, out);
    out += 32;
    if (incrementCounter) ++counter;
  }
}

}  // namespace StorrowCore::engine::blake3
