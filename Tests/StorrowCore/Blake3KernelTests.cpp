// Every BLAKE3 kernel this processor runs gives the portable kernel's bytes: lane by lane,
// across the 32-bit counter carry, for chunks and parents, and through whole hashes.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "StorrowCore/Blake3.h"
#include "checksums/Blake3Kernels.h"

namespace blake3 = StorrowCore::engine::blake3;
using StorrowCore::Blake3;

namespace {

std::vector<std::uint8_t> randomBytes(std::size_t length, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> bytes(length);
  for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
  return bytes;
}

std::vector<blake3::Implementation> vectorImplementations() {
  std::vector<blake3::Implementation> found;
  for (auto implementation : blake3::availableImplementations())
    if (implementation != blake3::Implementation::portable) found.push_back(implementation);
  return found;
}

}  // namespace

TEST(Blake3Kernels, ThisProcessorRunsItsWidestKernelByDefault) {
  const auto available = blake3::availableImplementations();
  ASSERT_FALSE(available.empty());
  EXPECT_EQ(available.front(), blake3::Implementation::portable);
  EXPECT_EQ(blake3::activeImplementation(), available.back());
}

TEST(Blake3Kernels, VectorKernelsMatchThePortableKernelLaneByLane) {
  struct Shape {
    const char* name;
    std::size_t blocks;
    bool incrementCounter;
    std::uint32_t flags, flagsStart, flagsEnd;
  };
  const Shape shapes[] = {
      {"chunks", blake3::blocksPerChunk, true, 0, blake3::chunkStart, blake3::chunkEnd},
      {"parents", 1, false, blake3::parent, 0, 0},
      {"three-block inputs", 3, true, 0, blake3::chunkStart, blake3::chunkEnd},
  };
  // Counters whose lanes cross into the high word, and one far up in it.
  const std::uint64_t counters[] = {0, 0xFFFFFFFDULL, 0x123456789ABULL};
  const std::size_t counts[] = {1, 3, 4, 5, 7, 8, 9, 12, 15, 16, 17, 31, 32, 33, 47, 48};
  for (auto implementation : vectorImplementations()) {
    blake3::ScopedImplementation forced(implementation);
    for (const Shape& shape : shapes) {
      for (std::uint64_t counter : counters) {
        for (std::size_t count : counts) {
          SCOPED_TRACE(std::string(blake3::implementationName(implementation)) + ", " + shape.name + ", counter " +
                       std::to_string(counter) + ", " + std::to_string(count) + " inputs");
          const auto input = randomBytes(count * shape.blocks * blake3::blockLength, static_cast<unsigned>(count));
          std::vector<std::uint8_t> expected(32 * count), actual(32 * count, 0xAA);
          blake3::hashManyPortable(input.data(), count, shape.blocks, counter, shape.incrementCounter, shape.flags,
                                   shape.flagsStart, shape.flagsEnd, expected.data());
          blake3::hashMany(input.data(), count, shape.blocks, counter, shape.incrementCounter, shape.flags,
                           shape.flagsStart, shape.flagsEnd, actual.data());
          EXPECT_EQ(actual, expected);
        }
      }
    }
  }
}

TEST(Blake3Kernels, WholeHashesMatchThePortableKernelWhateverTheSplit) {
  // Lengths that give subtrees of every size up to the largest one hashed at once, and
  // unaligned starts after a buffered chunk.
  const std::size_t lengths[] = {8 * 1024,      8 * 1024 + 1,   33 * 1024,       64 * 1024,
                                 64 * 1024 + 1, 127 * 1024 + 5, 200 * 1024 + 17, 1024 * 1024 + 1};
  const std::size_t firstPieces[] = {0, 1, 1024, 1025, 3 * 1024, 5 * 1024 + 7};
  for (std::size_t length : lengths) {
    const auto input = randomBytes(length, static_cast<unsigned>(length));
    std::string expected;
    {
      blake3::ScopedImplementation portable(blake3::Implementation::portable);
      Blake3 hash;
      hash.update(input.data(), input.size());
      expected = hash.finalize();
    }
    for (auto implementation : vectorImplementations()) {
      blake3::ScopedImplementation forced(implementation);
      for (std::size_t first : firstPieces) {
        SCOPED_TRACE(std::string(blake3::implementationName(implementation)) + ", " + std::to_string(length) +
                     " bytes, first piece " + std::to_string(first));
        Blake3 hash;
        hash.update(input.data(), first);
        hash.update(input.data() + first, input.size() - first);
        EXPECT_EQ(hash.finalize(), expected);
      }
    }
  }
}

TEST(Blake3Kernels, EveryKernelGivesTheReferenceToolsHashAcrossBatchBoundaries) {
  // Input i % 251, hashed by b3sum. The pieces start and end inside chunks and inside the
  // sixteen-chunk batches of the widest kernel, so every batch after the first begins at an
  // odd offset of an update, and the largest subtrees are cut short by the ends of pieces.
  struct Case {
    std::size_t length;
    const char* expected;
  };
  const Case cases[] = {
      {16385, "1dabe216be2578830263b049de1639f39f05a4da616b9b78c7a5e4e41662fd1f"},
      {1048576, "74cb441fd087764ca9c3694da742ebe30cbeb3060a17009ca81825c7a8d10343"},
      {1049600, "59f733f7a6508b55eb572977d6b5b344769021d8689804460bbbaad07da9688a"},
      {4195335, "64c7eb42da083d41d75e8138825f111cce30f2f49aa7688b73a6d9aed2eff90c"},
      {6291457, "03257e11baab468ebb5b5131dbbf8d50568eed1cf40bb2180c1ae1c552fed2fd"},
  };
  const std::vector<std::vector<std::size_t>> splits = {
      {std::size_t{1} << 30},                  // all at once
      {1, 16 * 1024 - 1, 4 * 1024 * 1024},     // then 4 MiB pieces from a batch boundary
      {7, 4 * 1024 * 1024},                    // 4 MiB pieces seven bytes past every boundary
      {16 * 1024 + 513, 65537, 1023, 262143},  // odd pieces around batches and subtrees
  };
  std::vector<std::uint8_t> pattern(6291457);
  for (std::size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<std::uint8_t>(i % 251);
  for (auto implementation : blake3::availableImplementations()) {
    blake3::ScopedImplementation forced(implementation);
    for (const Case& c : cases) {
      for (std::size_t s = 0; s < splits.size(); ++s) {
        SCOPED_TRACE(std::string(blake3::implementationName(implementation)) + ", " + std::to_string(c.length) +
                     " bytes, split " + std::to_string(s));
        Blake3 hash;
        for (std::size_t at = 0, i = 0; at < c.length; ++i) {
          const std::size_t take = std::min(splits[s][i % splits[s].size()], c.length - at);
          hash.update(pattern.data() + at, take);
          at += take;
        }
        EXPECT_EQ(hash.finalize(), c.expected);
      }
    }
  }
}
