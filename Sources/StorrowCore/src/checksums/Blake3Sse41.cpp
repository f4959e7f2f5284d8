// BLAKE3 over four inputs at once with SSE4.1: each 128-bit vector holds the same state word
// of four inputs, so one round of G functions advances all four compressions.
// Compiled with -msse4.1; nothing here may be an inline function shared with other files.
#include "checksums/Blake3Kernels.h"

#ifdef STORROW_BLAKE3_X86

#include <immintrin.h>

namespace StorrowCore::engine::blake3 {
namespace {

// The loops over vectors that load, transpose and store are unrolled: left as loops, GCC
// keeps those arrays in memory and each transpose step goes through the stack. The rounds stay
// a loop: with only sixteen vector registers, unrolling them made GCC spill more, not less.
inline __m128i add(__m128i a, __m128i b) { return _mm_add_epi32(a, b); }
inline __m128i exclusiveOr(__m128i a, __m128i b) { return _mm_xor_si128(a, b); }
// 16 and 8 are whole bytes: one byte shuffle instead of two shifts and an or.
inline __m128i rotateRight16(__m128i x) {
  return _mm_shuffle_epi8(x, _mm_set_epi8(13, 12, 15, 14, 9, 8, 11, 10, 5, 4, 7, 6, 1, 0, 3, 2));
}
inline __m128i rotateRight8(__m128i x) {
  return _mm_shuffle_epi8(x, _mm_set_epi8(12, 15, 14, 13, 8, 11, 10, 9, 4, 7, 6, 5, 0, 3, 2, 1));
}
inline __m128i rotateRight12(__m128i x) { return _mm_or_si128(_mm_srli_epi32(x, 12), _mm_slli_epi32(x, 20)); }
inline __m128i rotateRight7(__m128i x) { return _mm_or_si128(_mm_srli_epi32(x, 7), _mm_slli_epi32(x, 25)); }

inline void g(__m128i* v, int a, int b, int c, int d, __m128i x, __m128i y) {
  v[a] = add(add(v[a], v[b]), x);
  v[d] = rotateRight16(exclusiveOr(v[d], v[a]));
  v[c] = add(v[c], v[d]);
  v[b] = rotateRight12(exclusiveOr(v[b], v[c]));
  v[a] = add(add(v[a], v[b]), y);
  v[d] = rotateRight8(exclusiveOr(v[d], v[a]));
  v[c] = add(v[c], v[d]);
  v[b] = rotateRight7(exclusiveOr(v[b], v[c]));
}

// Rows in, columns out: row j holds four words of input j; afterwards row k holds word k of
// the four inputs. Its own inverse.
inline void transpose(__m128i& r0, __m128i& r1, __m128i& r2, __m128i& r3) {
  __m128i t0 = _mm_unpacklo_epi32(r0, r1);
  __m128i t1 = _mm_unpackhi_epi32(r0, r1);
  __m128i t2 = _mm_unpacklo_epi32(r2, r3);
  __m128i t3 = _mm_unpackhi_epi32(r2, r3);
  r0 = _mm_unpacklo_epi64(t0, t2);
  r1 = _mm_unpackhi_epi64(t0, t2);
  r2 = _mm_unpacklo_epi64(t1, t3);
  r3 = _mm_unpackhi_epi64(t1, t3);
}

inline __m128i load(const std::uint8_t* bytes) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)); }
inline void store(std::uint8_t* bytes, __m128i value) { _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes), value); }

// Word w of block `offset` of each of the four inputs, as m[w].
inline void loadMessage(const std::uint8_t* input, std::size_t stride, std::size_t offset, __m128i m[16]) {
#pragma GCC unroll 16
  for (int group = 0; group < 4; ++group) {
    const std::size_t at = offset + 16 * static_cast<std::size_t>(group);
    m[4 * group + 0] = load(input + at);
    m[4 * group + 1] = load(input + stride + at);
    m[4 * group + 2] = load(input + 2 * stride + at);
    m[4 * group + 3] = load(input + 3 * stride + at);
    transpose(m[4 * group + 0], m[4 * group + 1], m[4 * group + 2], m[4 * group + 3]);
  }
}

}  // namespace

void hashFourSse41(const std::uint8_t* input, std::size_t blocks, std::uint64_t counter, bool incrementCounter,
                   std::uint32_t flags, std::uint32_t flagsStart, std::uint32_t flagsEnd, std::uint8_t* out) {
  const std::size_t stride = blocks * blockLength;
  std::uint64_t counters[4];
#pragma GCC unroll 16
  for (int lane = 0; lane < 4; ++lane) counters[lane] = counter + (incrementCounter ? lane : 0);
  const __m128i counterLow = _mm_set_epi32(static_cast<int>(counters[3]), static_cast<int>(counters[2]),
                                           static_cast<int>(counters[1]), static_cast<int>(counters[0]));
  const __m128i counterHigh = _mm_set_epi32(static_cast<int>(counters[3] >> 32), static_cast<int>(counters[2] >> 32),
                                            static_cast<int>(counters[1] >> 32), static_cast<int>(counters[0] >> 32));

  __m128i h[8];
#pragma GCC unroll 16
  for (int i = 0; i < 8; ++i) h[i] = _mm_set1_epi32(static_cast<int>(iv[i]));
  for (std::size_t block = 0; block < blocks; ++block) {
    __m128i m[16];
    loadMessage(input, stride, block * blockLength, m);
    const std::uint32_t blockFlags = flags | (block == 0 ? flagsStart : 0) | (block + 1 == blocks ? flagsEnd : 0);
    __m128i v[16] = {h[0],
                     h[1],
                     h[2],
                     h[3],
                     h[4],
                     h[5],
                     h[6],
                     h[7],
                     _mm_set1_epi32(static_cast<int>(iv[0])),
                     _mm_set1_epi32(static_cast<int>(iv[1])),
                     _mm_set1_epi32(static_cast<int>(iv[2])),
                     _mm_set1_epi32(static_cast<int>(iv[3])),
                     counterLow,
                     counterHigh,
                     _mm_set1_epi32(static_cast<int>(blockLength)),
                     _mm_set1_epi32(static_cast<int>(blockFlags))};
    for (const auto& order : messageSchedule) {
      g(v, 0, 4, 8, 12, m[order[0]], m[order[1]]);
      g(v, 1, 5, 9, 13, m[order[2]], m[order[3]]);
      g(v, 2, 6, 10, 14, m[order[4]], m[order[5]]);
      g(v, 3, 7, 11, 15, m[order[6]], m[order[7]]);
      g(v, 0, 5, 10, 15, m[order[8]], m[order[9]]);
      g(v, 1, 6, 11, 12, m[order[10]], m[order[11]]);
      g(v, 2, 7, 8, 13, m[order[12]], m[order[13]]);
      g(v, 3, 4, 9, 14, m[order[14]], m[order[15]]);
    }
#pragma GCC unroll 16
    for (int i = 0; i < 8; ++i) h[i] = exclusiveOr(v[i], v[i + 8]);
  }

  // Back to one chaining value per input: words 0-3 and 4-7 of each lane.
  transpose(h[0], h[1], h[2], h[3]);
  transpose(h[4], h[5], h[6], h[7]);
#pragma GCC unroll 16
  for (int lane = 0; lane < 4; ++lane) {
    store(out + 32 * lane, h[lane]);
    store(out + 32 * lane + 16, h[4 + lane]);
  }
}

}  // namespace StorrowCore::engine::blake3

#endif
