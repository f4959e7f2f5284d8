// BLAKE3 over eight inputs at once with AVX2: each 256-bit vector holds the same state word
// of eight inputs, so one round of G functions advances all eight compressions.
// Compiled with -mavx2; nothing here may be an inline function shared with other files.
#include "checksums/Blake3Kernels.h"

#ifdef STORROW_BLAKE3_X86

#include <immintrin.h>

namespace StorrowCore::engine::blake3 {
namespace {

// The loops over vectors that load, transpose and store are unrolled: left as loops, GCC
// keeps those arrays in memory and each transpose step goes through the stack. The rounds stay
// a loop: with only sixteen vector registers, unrolling them made GCC spill more, not less.
inline __m256i add(__m256i a, __m256i b) { return _mm256_add_epi32(a, b); }
inline __m256i exclusiveOr(__m256i a, __m256i b) { return _mm256_xor_si256(a, b); }
// 16 and 8 are whole bytes: one byte shuffle (within each 128-bit half) instead of shifts.
inline __m256i rotateRight16(__m256i x) {
  return _mm256_shuffle_epi8(x, _mm256_set_epi8(13, 12, 15, 14, 9, 8, 11, 10, 5, 4, 7, 6, 1, 0, 3, 2, 13, 12, 15, 14, 9,
                                                8, 11, 10, 5, 4, 7, 6, 1, 0, 3, 2));
}
inline __m256i rotateRight8(__m256i x) {
  return _mm256_shuffle_epi8(x, _mm256_set_epi8(12, 15, 14, 13, 8, 11, 10, 9, 4, 7, 6, 5, 0, 3, 2, 1, 12, 15, 14, 13, 8,
                                                11, 10, 9, 4, 7, 6, 5, 0, 3, 2, 1));
}
inline __m256i rotateRight12(__m256i x) { return _mm256_or_si256(_mm256_srli_epi32(x, 12), _mm256_slli_epi32(x, 20)); }
inline __m256i rotateRight7(__m256i x) { return _mm256_or_si256(_mm256_srli_epi32(x, 7), _mm256_slli_epi32(x, 25)); }

// a + b + m with b, the word just rotated, added last: a and the message word are ready long
// before it, so only one addition waits on the rotation. GCC would otherwise regroup the sum
// as (b + m) + a, two additions on the longest chain of dependent instructions; the empty asm
// keeps the partial sum as it is.
inline __m256i ahead(__m256i partial) {
  asm("" : "+x"(partial));
  return partial;
}

inline void g(__m256i* v, int a, int b, int c, int d, __m256i x, __m256i y) {
  v[a] = add(ahead(add(v[a], x)), v[b]);
  v[d] = rotateRight16(exclusiveOr(v[d], v[a]));
  v[c] = add(v[c], v[d]);
  v[b] = rotateRight12(exclusiveOr(v[b], v[c]));
  v[a] = add(ahead(add(v[a], y)), v[b]);
  v[d] = rotateRight8(exclusiveOr(v[d], v[a]));
  v[c] = add(v[c], v[d]);
  v[b] = rotateRight7(exclusiveOr(v[b], v[c]));
}

// Rows in, columns out: r[j] holds eight words of input j; afterwards r[k] holds word k of
// the eight inputs. Its own inverse.
inline void transpose(__m256i r[8]) {
  // Pairs of rows interleaved by word, then by pairs of words: each 128-bit half then holds
  // one word of four rows (rows 0-3 or 4-7, words 0-3 low, 4-7 high).
  __m256i t0 = _mm256_unpacklo_epi32(r[0], r[1]);
  __m256i t1 = _mm256_unpackhi_epi32(r[0], r[1]);
  __m256i t2 = _mm256_unpacklo_epi32(r[2], r[3]);
  __m256i t3 = _mm256_unpackhi_epi32(r[2], r[3]);
  __m256i t4 = _mm256_unpacklo_epi32(r[4], r[5]);
  __m256i t5 = _mm256_unpackhi_epi32(r[4], r[5]);
  __m256i t6 = _mm256_unpacklo_epi32(r[6], r[7]);
  __m256i t7 = _mm256_unpackhi_epi32(r[6], r[7]);
  __m256i u0 = _mm256_unpacklo_epi64(t0, t2);
  __m256i u1 = _mm256_unpackhi_epi64(t0, t2);
  __m256i u2 = _mm256_unpacklo_epi64(t1, t3);
  __m256i u3 = _mm256_unpackhi_epi64(t1, t3);
  __m256i u4 = _mm256_unpacklo_epi64(t4, t6);
  __m256i u5 = _mm256_unpackhi_epi64(t4, t6);
  __m256i u6 = _mm256_unpacklo_epi64(t5, t7);
  __m256i u7 = _mm256_unpackhi_epi64(t5, t7);
  // Join the halves: rows 0-3 from the first of each pair, rows 4-7 from the second.
  r[0] = _mm256_permute2x128_si256(u0, u4, 0x20);
  r[1] = _mm256_permute2x128_si256(u1, u5, 0x20);
  r[2] = _mm256_permute2x128_si256(u2, u6, 0x20);
  r[3] = _mm256_permute2x128_si256(u3, u7, 0x20);
  r[4] = _mm256_permute2x128_si256(u0, u4, 0x31);
  r[5] = _mm256_permute2x128_si256(u1, u5, 0x31);
  r[6] = _mm256_permute2x128_si256(u2, u6, 0x31);
  r[7] = _mm256_permute2x128_si256(u3, u7, 0x31);
}

inline __m256i load(const std::uint8_t* bytes) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes)); }
inline void store(std::uint8_t* bytes, __m256i value) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(bytes), value); }

// Word w of block `offset` of each of the eight inputs, as m[w].
inline void loadMessage(const std::uint8_t* input, std::size_t stride, std::size_t offset, __m256i m[16]) {
#pragma GCC unroll 16
  for (int half = 0; half < 2; ++half) {
    const std::size_t at = offset + 32 * static_cast<std::size_t>(half);
    __m256i* rows = m + 8 * half;
#pragma GCC unroll 16
    for (int lane = 0; lane < 8; ++lane) rows[lane] = load(input + static_cast<std::size_t>(lane) * stride + at);
    transpose(rows);
  }
}

}  // namespace

void hashEightAvx2(const std::uint8_t* input, std::size_t blocks, std::uint64_t counter, bool incrementCounter,
                   std::uint32_t flags, std::uint32_t flagsStart, std::uint32_t flagsEnd, std::uint8_t* out) {
  const std::size_t stride = blocks * blockLength;
  int low[8], high[8];
#pragma GCC unroll 16
  for (int lane = 0; lane < 8; ++lane) {
    const std::uint64_t value = counter + (incrementCounter ? lane : 0);
    low[lane] = static_cast<int>(value);
    high[lane] = static_cast<int>(value >> 32);
  }
  const __m256i counterLow = _mm256_setr_epi32(low[0], low[1], low[2], low[3], low[4], low[5], low[6], low[7]);
  const __m256i counterHigh = _mm256_setr_epi32(high[0], high[1], high[2], high[3], high[4], high[5], high[6], high[7]);

  __m256i h[8];
#pragma GCC unroll 16
  for (int i = 0; i < 8; ++i) h[i] = _mm256_set1_epi32(static_cast<int>(iv[i]));
  for (std::size_t block = 0; block < blocks; ++block) {
    __m256i m[16];
    loadMessage(input, stride, block * blockLength, m);
    const std::uint32_t blockFlags = flags | (block == 0 ? flagsStart : 0) | (block + 1 == blocks ? flagsEnd : 0);
    __m256i v[16] = {h[0],
                     h[1],
                     h[2],
                     h[3],
                     h[4],
                     h[5],
                     h[6],
                     h[7],
                     _mm256_set1_epi32(static_cast<int>(iv[0])),
                     _mm256_set1_epi32(static_cast<int>(iv[1])),
                     _mm256_set1_epi32(static_cast<int>(iv[2])),
                     _mm256_set1_epi32(static_cast<int>(iv[3])),
                     counterLow,
                     counterHigh,
                     _mm256_set1_epi32(static_cast<int>(blockLength)),
                     _mm256_set1_epi32(static_cast<int>(blockFlags))};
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

  transpose(h);  // back to one chaining value per input
#pragma GCC unroll 16
  for (int lane = 0; lane < 8; ++lane) store(out + 32 * lane, h[lane]);
}

}  // namespace StorrowCore::engine::blake3

#endif
