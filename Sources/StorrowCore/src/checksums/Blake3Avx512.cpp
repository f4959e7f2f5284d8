// BLAKE3 over sixteen inputs at once with AVX-512: each 512-bit vector holds the same state
// word of sixteen inputs, so one round of G functions advances all sixteen compressions.
// Compiled with -mavx512f -mavx512vl -mavx512bw; nothing here may be an inline function
// shared with other files.
#include "checksums/Blake3Kernels.h"

#ifdef STORROW_BLAKE3_X86

// GCC 12's AVX-512 intrinsics start from a deliberately undefined vector, which its own
// uninitialised-use warning then reports inside the header once they are inlined here.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace StorrowCore::engine::blake3 {
namespace {

// Every rotation is one instruction here (VPRORD or VPSHUFB), and with 32 vector registers
// the sixteen state words and sixteen message words can all stay in registers through a
// compression.
// Every loop over vectors is unrolled: left as a loop, GCC keeps the array in memory and each
// transpose step goes through the stack.
#define STORROW_ALWAYS_INLINE inline __attribute__((always_inline))

// a + b + m with b, the word just rotated, added last: a and the message word are ready
// long before it, so only one addition waits on the rotation. GCC would otherwise regroup the
// sum as (b + m) + a, two additions on the longest chain of dependent instructions; the empty
// asm keeps the partial sum as it is.
STORROW_ALWAYS_INLINE __m512i ahead(__m512i partial) {
  asm("" : "+v"(partial));
  return partial;
}

// Rotations by whole bytes as one byte shuffle within each 128-bit lane: on processors that
// run shuffles on more ports than rotations, the G function's four rotations spread wider.
STORROW_ALWAYS_INLINE __m512i rotateRight16(__m512i x) {
  return _mm512_shuffle_epi8(x, _mm512_set4_epi32(0x0D0C0F0E, 0x09080B0A, 0x05040706, 0x01000302));
}
STORROW_ALWAYS_INLINE __m512i rotateRight8(__m512i x) {
  return _mm512_shuffle_epi8(x, _mm512_set4_epi32(0x0C0F0E0D, 0x080B0A09, 0x04070605, 0x00030201));
}

// The G function on four columns or four diagonals at once, each step on all four before
// the next: the four are independent, and in this order the processor always has four
// instructions ready instead of waiting on one chain of dependent ones.
STORROW_ALWAYS_INLINE void g4(__m512i* v, const int (&a)[4], const int (&b)[4], const int (&c)[4], const int (&d)[4],
                              const __m512i (&x)[4], const __m512i (&y)[4]) {
#pragma GCC unroll 4
  for (int k = 0; k < 4; ++k) v[a[k]] = _mm512_add_epi32(ahead(_mm512_add_epi32(v[a[k]], x[k])), v[b[k]]);
#pragma GCC unroll 4
  for (int k = 0; k < 4; ++k) v[d[k]] = rotateRight16(_mm512_xor_si512(v[d[k]], v[a[k]]));
#pragma GCC unroll 4
  for (int k = 0; k < 4; ++k) v[c[k]] = _mm512_add_epi32(v[c[k]], v[d[k]]);
#pragma GCC unroll 4
  for (int k = 0; k < 4; ++k) v[b[k]] = _mm512_ror_epi32(_mm512_xor_si512(v[b[k]], v[c[k]]), 12);
#pragma GCC unroll 4
  for (int k = 0; k < 4; ++k) v[a[k]] = _mm512_add_epi32(ahead(_mm512_add_epi32(v[a[k]], y[k])), v[b[k]]);
#pragma GCC unroll 4
  for (int k = 0; k < 4; ++k) v[d[k]] = rotateRight8(_mm512_xor_si512(v[d[k]], v[a[k]]));
#pragma GCC unroll 4
  for (int k = 0; k < 4; ++k) v[c[k]] = _mm512_add_epi32(v[c[k]], v[d[k]]);
#pragma GCC unroll 4
  for (int k = 0; k < 4; ++k) v[b[k]] = _mm512_ror_epi32(_mm512_xor_si512(v[b[k]], v[c[k]]), 7);
}

// One round with its message order known at compile time, so each m[...] names a register
// instead of an index read from the schedule.
template <int R>
STORROW_ALWAYS_INLINE void round(__m512i v[16], const __m512i m[16]) {
  constexpr const std::uint8_t* o = messageSchedule[R];
  g4(v, {0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9, 10, 11}, {12, 13, 14, 15}, {m[o[0]], m[o[2]], m[o[4]], m[o[6]]},
     {m[o[1]], m[o[3]], m[o[5]], m[o[7]]});
  g4(v, {0, 1, 2, 3}, {5, 6, 7, 4}, {10, 11, 8, 9}, {15, 12, 13, 14}, {m[o[8]], m[o[10]], m[o[12]], m[o[14]]},
     {m[o[9]], m[o[11]], m[o[13]], m[o[15]]});
}

// Four vectors seen as 4 x 4 blocks of 128 bits: afterwards vector k holds 128-bit lane k of
// the four inputs, in their order.
STORROW_ALWAYS_INLINE void transposeLanes(__m512i& a, __m512i& b, __m512i& c, __m512i& d) {
  // 0x44 takes lanes 0 and 1 of each operand, 0xEE lanes 2 and 3; 0x88 then takes the even
  // lanes of the pair and 0xDD the odd ones.
  const __m512i ab01 = _mm512_shuffle_i32x4(a, b, 0x44);
  const __m512i ab23 = _mm512_shuffle_i32x4(a, b, 0xEE);
  const __m512i cd01 = _mm512_shuffle_i32x4(c, d, 0x44);
  const __m512i cd23 = _mm512_shuffle_i32x4(c, d, 0xEE);
  a = _mm512_shuffle_i32x4(ab01, cd01, 0x88);
  b = _mm512_shuffle_i32x4(ab01, cd01, 0xDD);
  c = _mm512_shuffle_i32x4(ab23, cd23, 0x88);
  d = _mm512_shuffle_i32x4(ab23, cd23, 0xDD);
}

// Word w of block `offset` of each of the sixteen inputs, as m[w]. Each vector is gathered
// from four 16-byte loads, one per 128-bit lane, from four inputs: lane L of rows[j] holds words
// 4g to 4g + 3 of input 4L + j, so a 4 x 4 transpose within each lane leaves word 4g + j of
// inputs 4L to 4L + 3 in lane L. Loading whole 64-byte rows instead needs a second transpose
// across the lanes, which takes the shuffle units the rotations of the rounds need too; these
// inserts from memory run beside them, and the kernel is measurably faster for it.
STORROW_ALWAYS_INLINE __m128i loadQuarter(const std::uint8_t* bytes) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
}

STORROW_ALWAYS_INLINE void loadMessage(const std::uint8_t* input, std::size_t stride, std::size_t offset,
                                       __m512i m[16]) {
#pragma GCC unroll 4
  for (int g = 0; g < 4; ++g) {
    const std::uint8_t* at = input + offset + 16 * static_cast<std::size_t>(g);
    __m512i rows[4];
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j) {
      __m512i row = _mm512_castsi128_si512(loadQuarter(at + static_cast<std::size_t>(j) * stride));
      row = _mm512_inserti32x4(row, loadQuarter(at + static_cast<std::size_t>(4 + j) * stride), 1);
      row = _mm512_inserti32x4(row, loadQuarter(at + static_cast<std::size_t>(8 + j) * stride), 2);
      row = _mm512_inserti32x4(row, loadQuarter(at + static_cast<std::size_t>(12 + j) * stride), 3);
      rows[j] = row;
    }
    // Interleave words and then pairs of words within each lane.
    const __m512i t0 = _mm512_unpacklo_epi32(rows[0], rows[1]);
    const __m512i t1 = _mm512_unpackhi_epi32(rows[0], rows[1]);
    const __m512i t2 = _mm512_unpacklo_epi32(rows[2], rows[3]);
    const __m512i t3 = _mm512_unpackhi_epi32(rows[2], rows[3]);
    m[4 * g + 0] = _mm512_unpacklo_epi64(t0, t2);
    m[4 * g + 1] = _mm512_unpackhi_epi64(t0, t2);
    m[4 * g + 2] = _mm512_unpacklo_epi64(t1, t3);
    m[4 * g + 3] = _mm512_unpackhi_epi64(t1, t3);
  }
}

// Columns back to rows for the eight chaining-value words: h[k] holds word k of the sixteen
// inputs; afterwards h[q] holds the chaining value of input 2q in its low half and of input
// 2q + 1 in its high half, so the sixteen values are stored back to back.
STORROW_ALWAYS_INLINE void transposeChainingValues(__m512i h[8]) {
  // t[2p] lane L: words 2p, 2p + 1 of inputs 4L, 4L + 1; t[2p + 1] the same of 4L + 2, 4L + 3.
  __m512i t[8];
#pragma GCC unroll 16
  for (int p = 0; p < 4; ++p) {
    t[2 * p] = _mm512_unpacklo_epi32(h[2 * p], h[2 * p + 1]);
    t[2 * p + 1] = _mm512_unpackhi_epi32(h[2 * p], h[2 * p + 1]);
  }
  // u[2a + half] lane L: words 4 half to 4 half + 3 of input 4L + a.
  __m512i u[8];
#pragma GCC unroll 16
  for (int half = 0; half < 2; ++half) {
    const __m512i* words = t + 4 * half;  // words 0-3 or 4-7
    u[0 + half] = _mm512_unpacklo_epi64(words[0], words[2]);
    u[2 + half] = _mm512_unpackhi_epi64(words[0], words[2]);
    u[4 + half] = _mm512_unpacklo_epi64(words[1], words[3]);
    u[6 + half] = _mm512_unpackhi_epi64(words[1], words[3]);
  }
// Inputs 4L + 2c and 4L + 2c + 1, both halves each, gathered from lane L into vector 2L + c.
#pragma GCC unroll 16
  for (int c = 0; c < 2; ++c) {
    __m512i* quad = u + 4 * c;
    transposeLanes(quad[0], quad[1], quad[2], quad[3]);
#pragma GCC unroll 16
    for (int lane = 0; lane < 4; ++lane) h[2 * lane + c] = quad[lane];
  }
}

}  // namespace

void hashSixteenAvx512(const std::uint8_t* input, std::size_t blocks, std::uint64_t counter, bool incrementCounter,
                       std::uint32_t flags, std::uint32_t flagsStart, std::uint32_t flagsEnd, std::uint8_t* out) {
  const std::size_t stride = blocks * blockLength;
  alignas(64) std::uint32_t low[16];
  alignas(64) std::uint32_t high[16];
#pragma GCC unroll 16
  for (int lane = 0; lane < 16; ++lane) {
    const std::uint64_t value = counter + (incrementCounter ? lane : 0);
    low[lane] = static_cast<std::uint32_t>(value);
    high[lane] = static_cast<std::uint32_t>(value >> 32);
  }
  const __m512i counterLow = _mm512_load_si512(low);
  const __m512i counterHigh = _mm512_load_si512(high);

  __m512i h[8];
#pragma GCC unroll 16
  for (int i = 0; i < 8; ++i) h[i] = _mm512_set1_epi32(static_cast<int>(iv[i]));
  for (std::size_t block = 0; block < blocks; ++block) {
    __m512i m[16];
    loadMessage(input, stride, block * blockLength, m);
    const std::uint32_t blockFlags = flags | (block == 0 ? flagsStart : 0) | (block + 1 == blocks ? flagsEnd : 0);
    __m512i v[16] = {h[0],
                     h[1],
                     h[2],
                     h[3],
                     h[4],
                     h[5],
                     h[6],
                     h[7],
                     _mm512_set1_epi32(static_cast<int>(iv[0])),
                     _mm512_set1_epi32(static_cast<int>(iv[1])),
                     _mm512_set1_epi32(static_cast<int>(iv[2])),
                     _mm512_set1_epi32(static_cast<int>(iv[3])),
                     counterLow,
                     counterHigh,
                     _mm512_set1_epi32(static_cast<int>(blockLength)),
                     _mm512_set1_epi32(static_cast<int>(blockFlags))};
    round<0>(v, m);
    round<1>(v, m);
    round<2>(v, m);
    round<3>(v, m);
    round<4>(v, m);
    round<5>(v, m);
    round<6>(v, m);
#pragma GCC unroll 16
    for (int i = 0; i < 8; ++i) h[i] = _mm512_xor_si512(v[i], v[i + 8]);
  }

  transposeChainingValues(h);
#pragma GCC unroll 16
  for (int pair = 0; pair < 8; ++pair) _mm512_storeu_si512(out + 64 * pair, h[pair]);
}

}  // namespace StorrowCore::engine::blake3

#undef STORROW_ALWAYS_INLINE

#endif
