#include "StorrowCore/Blake3.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "checksums/Blake3Kernels.h"
#include "checksums/Checksums.h"

namespace StorrowCore {

namespace kernel = engine::blake3;

namespace {

// Whole chunks hashed as one subtree at most; its chaining values (48 KiB in all) fit on the
// stack. Every subtree ends in a few parents too few for the widest kernel, so larger ones
// waste less.
constexpr unsigned maxSubtreeLevel = 10;
constexpr std::size_t maxSubtreeChunks = std::size_t{1} << maxSubtreeLevel;

constexpr std::array<std::uint32_t, 8> initialValue = {kernel::iv[0], kernel::iv[1], kernel::iv[2], kernel::iv[3],
                                                       kernel::iv[4], kernel::iv[5], kernel::iv[6], kernel::iv[7]};

}  // namespace

// One node not yet compressed: enough to give its chaining value, or the root output.
struct Blake3::Output {
  ChainingValue input;
  std::uint32_t block[16];
  std::uint64_t counter;
  std::uint32_t blockLength;
  std::uint32_t flags;

  ChainingValue chainingValue() const {
    ChainingValue value = input;
    kernel::compress(value.data(), block, counter, blockLength, flags);
    return value;
  }

  std::string root() const {
    ChainingValue value = input;
    kernel::compress(value.data(), block, 0, blockLength, flags | kernel::root);
    std::uint8_t bytes[32];
    kernel::storeChainingValue(value.data(), bytes);
    return engine::hexText(bytes, sizeof bytes);
  }

  static Output parentOf(const ChainingValue& left, const ChainingValue& right) {
    Output node{initialValue, {}, 0, kernel::blockLength, kernel::parent};
    std::copy(left.begin(), left.end(), node.block);
    std::copy(right.begin(), right.end(), node.block + 8);
    return node;
  }
};

Blake3::Blake3() = default;

Blake3::Output Blake3::chunkOutput() const {
  // An empty chunk (only for empty input) is one empty block that both starts and ends it.
  const std::size_t blocks = std::max<std::size_t>(1, (chunkLength_ + kernel::blockLength - 1) / kernel::blockLength);
  ChainingValue value = initialValue;
  std::uint32_t words[16];
  for (std::size_t b = 0; b + 1 < blocks; ++b) {
    kernel::loadBlock(chunk_.data() + b * kernel::blockLength, words);
    kernel::compress(value.data(), words, completedChunks_, kernel::blockLength, b == 0 ? kernel::chunkStart : 0);
  }
  const std::size_t lastOffset = (blocks - 1) * kernel::blockLength;
  const std::size_t lastLength = chunkLength_ - lastOffset;
  std::uint8_t last[kernel::blockLength] = {};
  std::memcpy(last, chunk_.data() + lastOffset, lastLength);
  Output node{value,
              {},
              completedChunks_,
              static_cast<std::uint32_t>(lastLength),
              kernel::chunkEnd | (blocks == 1 ? kernel::chunkStart : 0)};
  kernel::loadBlock(last, node.block);
  return node;
}

void Blake3::pushSubtree(ChainingValue value, unsigned level) {
  // Each trailing zero of the count (above the subtree's own level) closes one more subtree.
  for (std::uint64_t total = completedChunks_ >> level; (total & 1) == 0; total >>= 1)
    value = Output::parentOf(stack_[--stackSize_], value).chainingValue();
  stack_[stackSize_++] = value;
}

void Blake3::pushPending() {
  hasPending_ = false;
  pushSubtree(pending_, pendingLevel_);
}

void Blake3::completeBufferedChunk() {
  std::uint8_t bytes[32];
  kernel::hashManyPortable(chunk_.data(), 1, kernel::blocksPerChunk, completedChunks_, true, 0, kernel::chunkStart,
                           kernel::chunkEnd, bytes);
  ChainingValue value;
  kernel::loadChainingValue(bytes, value.data());
  chunkLength_ = 0;
  ++completedChunks_;
  pushSubtree(value, 0);
}

void Blake3::addChunks(const std::uint8_t* data, std::uint64_t count) {
  // Hash aligned subtrees (2^level chunks starting at a multiple of 2^level), so each one is
  // a node of the final tree. None is the root: the stack or the buffered chunk always adds
  // another.
  alignas(64) std::uint8_t levelA[maxSubtreeChunks * 32];
  alignas(64) std::uint8_t levelB[maxSubtreeChunks / 2 * 32];
  while (count > 0) {
    unsigned level = 0;
    while (level < maxSubtreeLevel && (std::uint64_t{2} << level) <= count &&
           completedChunks_ % (std::uint64_t{2} << level) == 0)
      ++level;
    std::size_t nodes = std::size_t{1} << level;
    kernel::hashMany(data, nodes, kernel::blocksPerChunk, completedChunks_, true, 0, kernel::chunkStart,
                     kernel::chunkEnd, levelA);
    std::uint8_t* children = levelA;
    std::uint8_t* parents = levelB;
    for (; nodes > 1; nodes /= 2) {
      // Two neighbouring 32-byte chaining values are exactly one parent's 64-byte block.
      kernel::hashMany(children, nodes / 2, 1, 0, false, kernel::parent, 0, 0, parents);
      std::swap(children, parents);
    }
    ChainingValue value;
    kernel::loadChainingValue(children, value.data());
    if (hasPending_) pushPending();
    completedChunks_ += std::uint64_t{1} << level;
    data += (std::size_t{1} << level) * kernel::chunkLength;
    count -= std::uint64_t{1} << level;
    if (count > 0) {
      pushSubtree(value, level);
    } else {
      pending_ = value;
      pendingLevel_ = level;
      hasPending_ = true;
    }
  }
}

void Blake3::update(const void* data, std::size_t length) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  while (length > 0) {
    // More input arrived: what was held back is not the end.
    if (hasPending_) pushPending();
    if (chunkLength_ == kernel::chunkLength) completeBufferedChunk();
    if (chunkLength_ == 0 && length >= kernel::chunkLength) {
      std::uint64_t whole = length / kernel::chunkLength;
      // With nothing before them, whole chunks that end the piece and make a single subtree
      // might be the entire input, and then the root needs an uncompressed node: keep the
      // last one back as bytes. With two subtrees or more, the held-back one has company.
      if (completedChunks_ == 0 && whole * kernel::chunkLength == length && whole <= maxSubtreeChunks &&
          std::has_single_bit(whole))
        --whole;
      if (whole > 0) {
        addChunks(bytes, whole);
        bytes += whole * kernel::chunkLength;
        length -= whole * kernel::chunkLength;
      }
    }
    const std::size_t take = std::min(kernel::chunkLength - chunkLength_, length);
    std::memcpy(chunk_.data() + chunkLength_, bytes, take);
    chunkLength_ += take;
    bytes += take;
    length -= take;
  }
}

std::string Blake3::finalize() const {
  if (hasPending_) {
    if (chunkLength_ > 0) {
      // The buffered chunk follows the held-back subtree, which is then an ordinary node.
      Blake3 rest = *this;
      rest.pushPending();
      return rest.finalize();
    }
    // The input ends with the held-back subtree, and chunks on the stack come before it.
    Output node = Output::parentOf(stack_[stackSize_ - 1], pending_);
    for (std::size_t i = stackSize_ - 1; i-- > 0;) node = Output::parentOf(stack_[i], node.chainingValue());
    return node.root();
  }
  Output node = chunkOutput();
  for (std::size_t i = stackSize_; i-- > 0;) node = Output::parentOf(stack_[i], node.chainingValue());
  return node.root();
}

}  // namespace StorrowCore
