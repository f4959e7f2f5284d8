// The streaming BLAKE3 tree against one built the plain recursive way, over inputs of many
// chunks split where the streaming one holds a subtree back or merges it: on chunk and
// subtree boundaries, in the file loop's 4 MiB pieces, and at random.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "StorrowCore/Blake3.h"
#include "checksums/Blake3Kernels.h"
#include "checksums/Checksums.h"

namespace blake3 = StorrowCore::engine::blake3;
using StorrowCore::Blake3;

namespace {

constexpr std::size_t kib = 1024;
constexpr std::size_t mib = 1024 * kib;

using ChainingValue = std::array<std::uint32_t, 8>;

// The chaining value of one chunk, or with `rootFlag` the root output of a one-chunk input.
ChainingValue chunkValue(const std::uint8_t* data, std::size_t length, std::uint64_t index, std::uint32_t rootFlag) {
  ChainingValue cv{blake3::iv[0], blake3::iv[1], blake3::iv[2], blake3::iv[3],
                   blake3::iv[4], blake3::iv[5], blake3::iv[6], blake3::iv[7]};
  const std::size_t blocks = std::max<std::size_t>(1, (length + blake3::blockLength - 1) / blake3::blockLength);
  for (std::size_t b = 0; b < blocks; ++b) {
    std::uint8_t bytes[blake3::blockLength] = {};
    const std::size_t take = std::min(blake3::blockLength, length - b * blake3::blockLength);
    std::memcpy(bytes, data + b * blake3::blockLength, take);
    std::uint32_t words[16];
    blake3::loadBlock(bytes, words);
    std::uint32_t flags = (b == 0 ? blake3::chunkStart : 0) | (b + 1 == blocks ? blake3::chunkEnd | rootFlag : 0);
    blake3::compress(cv.data(), words, index, static_cast<std::uint32_t>(take), flags);
  }
  return cv;
}

// The node over `length` bytes starting at chunk `index`: the left subtree takes the largest
// power of two of chunks that leaves at least one byte to the right.
ChainingValue nodeValue(const std::uint8_t* data, std::size_t length, std::uint64_t index, std::uint32_t rootFlag) {
  if (length <= blake3::chunkLength) return chunkValue(data, length, index, rootFlag);
  std::size_t leftChunks = 1;
  while (2 * leftChunks * blake3::chunkLength < length) leftChunks *= 2;
  const std::size_t leftLength = leftChunks * blake3::chunkLength;
  const ChainingValue left = nodeValue(data, leftLength, index, 0);
  const ChainingValue right = nodeValue(data + leftLength, length - leftLength, index + leftChunks, 0);
  std::uint32_t block[16];
  std::copy(left.begin(), left.end(), block);
  std::copy(right.begin(), right.end(), block + 8);
  ChainingValue cv{blake3::iv[0], blake3::iv[1], blake3::iv[2], blake3::iv[3],
                   blake3::iv[4], blake3::iv[5], blake3::iv[6], blake3::iv[7]};
  blake3::compress(cv.data(), block, 0, blake3::blockLength, blake3::parent | rootFlag);
  return cv;
}

std::string recursiveHash(const std::uint8_t* data, std::size_t length) {
  const ChainingValue root = nodeValue(data, length, 0, blake3::root);
  std::uint8_t bytes[32];
  blake3::storeChainingValue(root.data(), bytes);
  return StorrowCore::engine::hexText(bytes, sizeof bytes);
}

const std::vector<std::uint8_t>& randomInput() {
  static const std::vector<std::uint8_t> bytes = [] {
    std::mt19937 random(20240611);
    std::vector<std::uint8_t> made(12 * mib + 3 * kib);
    for (auto& byte : made) byte = static_cast<std::uint8_t>(random());
    return made;
  }();
  return bytes;
}

struct Split {
  const char* name;
  std::size_t length;
  // Update sizes in turn, repeated while input is left; the last update takes what remains.
  std::vector<std::size_t> pieces;
};

std::string streamedHash(const std::uint8_t* data, const Split& split) {
  Blake3 hash;
  std::size_t at = 0;
  for (std::size_t i = 0; at < split.length; ++i) {
    const std::size_t take = std::min(split.pieces[i % split.pieces.size()], split.length - at);
    hash.update(data + at, take);
    at += take;
  }
  return hash.finalize();
}

}  // namespace

TEST(Blake3Tree, MatchesTheRecursiveTreeWhereverThePiecesEnd) {
  const Split splits[] = {
      {"two chunks one by one", 2 * kib, {kib}},
      {"three chunks, two then one", 3 * kib, {2 * kib}},
      {"three chunks, one then two", 3 * kib, {kib, 2 * kib}},
      {"five chunks one by one", 5 * kib, {kib}},
      {"one largest subtree at once", mib, {mib}},
      {"one largest subtree in halves", mib, {mib / 2}},
      {"one largest subtree and a chunk", mib + kib, {mib}},
      {"three largest subtrees one by one", 3 * mib, {mib}},
      {"one 4 MiB read", 4 * mib, {4 * mib}},
      {"4 MiB reads, ending on a read", 8 * mib, {4 * mib}},
      {"4 MiB reads, one byte more", 8 * mib + 1, {4 * mib}},
      {"4 MiB reads, one chunk less", 12 * mib - kib, {4 * mib}},
      {"whole chunks after an odd start", 3 * mib + 5, {7, 64 * kib, 3 * kib, 2 * mib}},
      {"odd pieces across subtrees", 2 * mib + 3 * kib + 1, {1023, 1025, 33 * kib + 1, 255 * kib}},
      {"all at once", 12 * mib + 3 * kib, {12 * mib + 3 * kib}},
  };
  const auto& input = randomInput();
  for (const Split& split : splits) {
    SCOPED_TRACE(split.name);
    EXPECT_EQ(streamedHash(input.data(), split), recursiveHash(input.data(), split.length));
  }
}

TEST(Blake3Tree, MatchesTheRecursiveTreeForRandomWholeChunkPieces) {
  // Whole-chunk pieces leave no bytes buffered, so the last subtree of each is held back and
  // merged only by the next one, or by finalize.
  std::mt19937 random(7);
  const auto& input = randomInput();
  for (int round = 0; round < 8; ++round) {
    Split split{"random", 0, {}};
    for (int i = 0; i < 12; ++i) split.pieces.push_back(kib * (1 + random() % 300));
    for (std::size_t piece : split.pieces) split.length += piece;
    SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(split.length) + " bytes");
    EXPECT_EQ(streamedHash(input.data(), split), recursiveHash(input.data(), split.length));
  }
}

TEST(Blake3Tree, TheRecursiveTreeGivesTheOfficialValues) {
  // The reference itself, on official vectors (input i % 251) of one chunk and of many.
  std::vector<std::uint8_t> pattern(102400);
  for (std::size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<std::uint8_t>(i % 251);
  EXPECT_EQ(recursiveHash(pattern.data(), 0), "af1349b9f5f9a1a6a0404dea36dcc9499bcb25c9adc112b7cc9a93cae41f3262");
  EXPECT_EQ(recursiveHash(pattern.data(), 1024), "42214739f095a406f3fc83deb889744ac00df831c10daa55189b5d121c855af7");
  EXPECT_EQ(recursiveHash(pattern.data(), 8193), "bab6c09cb8ce8cf459261398d2e7aef35700bf488116ceb94a36d0f5f1b7bc3b");
  EXPECT_EQ(recursiveHash(pattern.data(), 102400), "bc3e3d41a1146b069abffad3c0d44860cf664390afce4d9661f7902e7943e085");
}

TEST(Blake3Tree, EveryKernelMatchesTheRecursiveTreeForPiecesAroundBatchSizes) {
  // Update sizes a byte short of, on and a byte past a chunk, the widest kernel's sixteen-chunk
  // batch and a 64 KiB read, repeated over an input that crosses two largest subtrees and ends
  // inside a batch: every piece after the first then starts somewhere else in a chunk or a batch.
  const std::size_t length = 2 * mib + 16 * kib + 1025;
  const std::vector<std::size_t> pieceSizes[] = {
      {kib - 1},
      {kib},
      {kib + 1},
      {16 * kib - 1},
      {16 * kib},
      {16 * kib + 1},
      {64 * kib - 1},
      {64 * kib},
      {64 * kib + 1},
      {kib, 16 * kib - 1, 64 * kib + 1},
      {16 * kib + 1, 1, 64 * kib - 1},
  };
  const auto& input = randomInput();
  const std::string expected = recursiveHash(input.data(), length);
  for (auto implementation : blake3::availableImplementations()) {
    blake3::ScopedImplementation forced(implementation);
    for (const auto& pieces : pieceSizes) {
      std::string sizes;
      for (std::size_t piece : pieces) sizes += " " + std::to_string(piece);
      SCOPED_TRACE(std::string(blake3::implementationName(implementation)) + ", pieces of" + sizes);
      EXPECT_EQ(streamedHash(input.data(), Split{"", length, pieces}), expected);
    }
  }
}
