/*
 * Computes the 64-bit xxHash (XXH64) with seed 0 over data that arrives in pieces of any length.
 * Input is cut into 32-byte stripes that are mixed into four accumulators, and a rest shorter than
 * a stripe waits in buffer_ for the next update. digest folds the accumulators, the total length
 * and the buffered rest together without changing them, so it may be taken between updates. How
 * the bytes were split into calls does not affect the hash.
 */
#include "StorrowCore/XXHash64.h"

#include <bit>
#include <cstring>

namespace StorrowCore {
namespace {

constexpr std::uint64_t prime1 = 0x9E3779B185EBCA87ULL;
constexpr std::uint64_t prime2 = 0xC2B2AE3D27D4EB4FULL;
constexpr std::uint64_t prime3 = 0x165667B19E3779F9ULL;
constexpr std::uint64_t prime4 = 0x85EBCA77C2B2AE63ULL;
constexpr std::uint64_t prime5 = 0x27D4EB2F165667C5ULL;

// A little-endian integer of `count` bytes (4 or 8); memcpy keeps unaligned reads defined.
inline std::uint64_t lane(const std::uint8_t* bytes, std::size_t count) {
  if (count == 8) {
    std::uint64_t value;
    std::memcpy(&value, bytes, 8);
    if constexpr (std::endian::native == std::endian::big) value = __builtin_bswap64(value);
    return value;
  }
  std::uint32_t value;
  std::memcpy(&value, bytes, 4);
  if constexpr (std::endian::native == std::endian::big) value = __builtin_bswap32(value);
  return value;
}

inline std::uint64_t round(std::uint64_t accumulator, std::uint64_t input) {
  accumulator += input * prime2;
  accumulator = std::rotl(accumulator, 31);
  return accumulator * prime1;
}

inline std::uint64_t mergeRound(std::uint64_t hash, std::uint64_t accumulator) {
  hash ^= round(0, accumulator);
  return hash * prime1 + prime4;
}

}  // namespace

// The XXH64 starting state for seed 0. Unsigned arithmetic wraps, so the sum and 0 - prime1 are
// well defined.
XXHash64::XXHash64() : accumulators_{prime1 + prime2, prime2, 0, 0 - prime1} {}

// Returns the bytes used, the largest multiple of 32 within length: of 70 bytes it takes 64 and
// leaves 6 to the caller.
std::size_t XXHash64::consumeStripes(const std::uint8_t* data, std::size_t length) {
  // Locals let the compiler keep the four accumulators in registers across stripes.
  std::uint64_t v1 = accumulators_[0], v2 = accumulators_[1], v3 = accumulators_[2], v4 = accumulators_[3];
  std::size_t used = 0;
  for (; length - used >= 32; used += 32) {
    const std::uint8_t* stripe = data + used;
    v1 = round(v1, lane(stripe, 8));
    v2 = round(v2, lane(stripe + 8, 8));
    v3 = round(v3, lane(stripe + 16, 8));
    v4 = round(v4, lane(stripe + 24, 8));
  }
  accumulators_ = {v1, v2, v3, v4};
  return used;
}

void XXHash64::update(const void* data, std::size_t length) {
  if (length == 0) return;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  totalLength_ += length;
  // Bytes left from earlier calls come first in the stream, so they are completed to a stripe
  // before new data is read in place. With 20 buffered and 50 new bytes, 12 complete the stripe,
  // 32 are mixed directly and 6 are buffered.
  if (buffered_ > 0) {
    std::size_t take = std::min(length, buffer_.size() - buffered_);
    std::memcpy(buffer_.data() + buffered_, bytes, take);
    buffered_ += take;
    bytes += take;
    length -= take;
    if (buffered_ < buffer_.size()) return;
    consumeStripes(buffer_.data(), buffer_.size());
    buffered_ = 0;
  }
  std::size_t used = consumeStripes(bytes, length);
  std::memcpy(buffer_.data(), bytes + used, length - used);
  buffered_ = length - used;
}

std::uint64_t XXHash64::digest() const {
  std::uint64_t hash;
  // Below 32 bytes no stripe was mixed and the accumulators still hold their starting values, so
  // they are left out.
  if (totalLength_ >= 32) {
    const auto& [v1, v2, v3, v4] = accumulators_;
    hash = std::rotl(v1, 1) + std::rotl(v2, 7) + std::rotl(v3, 12) + std::rotl(v4, 18);
    hash = mergeRound(hash, v1);
    hash = mergeRound(hash, v2);
    hash = mergeRound(hash, v3);
    hash = mergeRound(hash, v4);
  } else {
    hash = prime5;  // seed 0 + prime 5
  }
  hash += totalLength_;

  const std::uint8_t* tail = buffer_.data();
  std::size_t left = buffered_;
  // The rest is taken in the largest steps that fit: 15 bytes go as one 8, one 4 and three single
  // bytes.
  for (; left >= 8; tail += 8, left -= 8) {
    hash ^= round(0, lane(tail, 8));
    hash = std::rotl(hash, 27) * prime1 + prime4;
  }
  if (left >= 4) {
    hash ^= lane(tail, 4) * prime1;
    hash = std::rotl(hash, 23) * prime2 + prime3;
    tail += 4;
    left -= 4;
  }
  for (; left > 0; ++tail, --left) {
    hash ^= *tail * prime5;
    hash = std::rotl(hash, 11) * prime1;
  }

  hash ^= hash >> 33;
  hash *= prime2;
  hash ^= hash >> 29;
  hash *= prime3;
  hash ^= hash >> 32;
  return hash;
}

std::string XXHash64::finalize() const {
  static constexpr char digits[] = "0123456789abcdef";
  std::uint64_t value = digest();
  std::string text(16, '0');
  // Filled from the last digit backwards, so leading zeros stay and the text has 16 digits.
  for (int i = 15; i >= 0; --i, value >>= 4) text[static_cast<std::size_t>(i)] = digits[value & 0xF];
  return text;
}

}  // namespace StorrowCore
