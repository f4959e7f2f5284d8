// Published test vectors for every content hash, each fed whole, in odd-sized pieces and
// one byte at a time: the result must never depend on how the input was split.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "StorrowCore/Blake3.h"
#include "StorrowCore/StorrowError.h"
#include "StorrowCore/XXHash64.h"
#include "checksums/Blake3Kernels.h"
#include "checksums/Checksums.h"

using StorrowCore::Blake3;
using StorrowCore::StorrowError;
using StorrowCore::VerificationMode;
using StorrowCore::XXHash64;
namespace engine = StorrowCore::engine;
namespace blake3 = StorrowCore::engine::blake3;

namespace {

enum class Feed { whole, oddPieces, singleBytes };
constexpr Feed allFeeds[] = {Feed::whole, Feed::oddPieces, Feed::singleBytes};

const char* feedName(Feed feed) {
  switch (feed) {
    case Feed::whole: return "whole";
    case Feed::oddPieces: return "odd pieces";
    case Feed::singleBytes: return "single bytes";
  }
  return "";
}

// Pieces that straddle XXH64 stripes and BLAKE3 blocks and chunks in changing places, with
// empty updates among them.
constexpr std::size_t pieceSizes[] = {1, 3, 0, 7, 64, 63, 1, 1023, 1025, 2, 4097, 31, 0, 33, 1024, 5};

// Works on any type with update(pointer, size), which lets hashOf() pass a concrete hash and
// hasherOf() the object made by makeHasher(). It does not finalize, so the caller decides when to
// read the result. With empty input, whole still makes one update of zero bytes, while the other
// two ways make no call.
template <typename Hash>
void feed(Hash& hash, std::string_view input, Feed how) {
  switch (how) {
    case Feed::whole: hash.update(input.data(), input.size()); return;
    case Feed::oddPieces:
      // The index i advances even when the piece is empty, so a size of 0 cannot stall the loop.
      // The sizes repeat after 16 pieces, which cover 7379 bytes; an input of 102400 bytes goes
      // round the list more than thirteen times.
      for (std::size_t at = 0, i = 0; at < input.size(); ++i) {
        // The last piece is cut to what is left. For 129 bytes the pieces are 1, 3, 0, 7, 64 and
        // then 54, because 75 bytes are used and the listed 63 would run past the end.
        std::size_t take = std::min(pieceSizes[i % std::size(pieceSizes)], input.size() - at);
        hash.update(input.data() + at, take);
        at += take;
      }
      return;
    case Feed::singleBytes:
      for (char c : input) hash.update(&c, 1);
      return;
  }
}

// The byte pattern of the BLAKE3 test vectors: byte i is i % 251.
std::string pattern(std::size_t length) {
  std::string bytes(length, '\0');
  // Because 251 is prime, the pattern does not line up with blocks or chunks whose size is a power
  // of two: byte 1024 is 20, not 0, so the first two chunks of 1024 bytes differ and a mix-up of
  // chunks would change the hash.
  for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>(i % 251);
  return bytes;
}

// The buffer of xxHash's own sanity check: the top byte of a generator that starts at the
// 32-bit prime 1 and multiplies by the 64-bit prime 1 after each byte.
std::string xxhashSanityBuffer(std::size_t length) {
  std::string bytes(length, '\0');
  std::uint64_t generator = 2654435761U;
  for (std::size_t i = 0; i < length; ++i) {
    // The start value fits in 32 bits, so its top byte, and with it the first byte of the buffer,
    // is 0. That is why length 1 has the same expected hash here as with pattern().
    bytes[i] = static_cast<char>(generator >> 56);
    generator *= 11400714785074694797ULL;
  }
  return bytes;
}

// Keeps just the length, since the input can be rebuilt from it by pattern() or
// xxhashSanityBuffer(). The expected text is compared as a string, so it has to be lower-case hex
// with its leading zeros.
struct LengthVector {
  std::size_t length;
  std::string_view expected;
};

// The official BLAKE3 hash-mode vectors (input i % 251), as printed by b3sum.
constexpr LengthVector blake3Vectors[] = {
    {0, "af1349b9f5f9a1a6a0404dea36dcc9499bcb25c9adc112b7cc9a93cae41f3262"},
    {1, "2d3adedff11b61f14c886e35afa036736dcd87a74d27b5c1510225d0f592e213"},
    {63, "e9bc37a594daad83be9470df7f7b3798297c3d834ce80ba85d6e207627b7db7b"},
    {64, "4eed7141ea4a5cd4b788606bd23f46e212af9cacebacdc7d1f4c6dc7f2511b98"},
    {65, "de1e5fa0be70df6d2be8fffd0e99ceaa8eb6e8c93a63f2d8d1c30ecb6b263dee"},
    {127, "d81293fda863f008c09e92fc382a81f5a0b4a1251cba1634016a0f86a6bd640d"},
    {128, "f17e570564b26578c33bb7f44643f539624b05df1a76c81f30acd548c44b45ef"},
    {129, "683aaae9f3c5ba37eaaf072aed0f9e30bac0865137bae68b1fde4ca2aebdcb12"},
    {1023, "10108970eeda3eb932baac1428c7a2163b0e924c9a9e25b35bba72b28f70bd11"},
    {1024, "42214739f095a406f3fc83deb889744ac00df831c10daa55189b5d121c855af7"},
    {1025, "d00278ae47eb27b34faecf67b4fe263f82d5412916c1ffd97c8cb7fb814b8444"},
    {2048, "e776b6028c7cd22a4d0ba182a8bf62205d2ef576467e838ed6f2529b85fba24a"},
    {2049, "5f4d72f40d7a5f82b15ca2b2e44b1de3c2ef86c426c95c1af0b6879522563030"},
    {3072, "b98cb0ff3623be03326b373de6b9095218513e64f1ee2edd2525c7ad1e5cffd2"},
    {3073, "7124b49501012f81cc7f11ca069ec9226cecb8a2c850cfe644e327d22d3e1cd3"},
    {4096, "015094013f57a5277b59d8475c0501042c0b642e531b0a1c8f58d2163229e969"},
    {4097, "9b4052b38f1c5fc8b1f9ff7ac7b27cd242487b3d890d15c96a1c25b8aa0fb995"},
    {5120, "9cadc15fed8b5d854562b26a9536d9707cadeda9b143978f319ab34230535833"},
    {5121, "628bd2cb2004694adaab7bbd778a25df25c47b9d4155a55f8fbd79f2fe154cff"},
    {6144, "3e2e5b74e048f3add6d21faab3f83aa44d3b2278afb83b80b3c35164ebeca205"},
    {6145, "f1323a8631446cc50536a9f705ee5cb619424d46887f3c376c695b70e0f0507f"},
    {7168, "61da957ec2499a95d6b8023e2b0e604ec7f6b50e80a9678b89d2628e99ada77a"},
    {7169, "a003fc7a51754a9b3c7fae0367ab3d782dccf28855a03d435f8cfe74605e7817"},
    {8192, "aae792484c8efe4f19e2ca7d371d8c467ffb10748d8a5a1ae579948f718a2a63"},
    {8193, "bab6c09cb8ce8cf459261398d2e7aef35700bf488116ceb94a36d0f5f1b7bc3b"},
    {16384, "f875d6646de28985646f34ee13be9a576fd515f76b5b0a26bb324735041ddde4"},
    {31744, "62b6960e1a44bcc1eb1a611a8d6235b6b4b78f32e7abc4fb4c6cdcce94895c47"},
    {102400, "bc3e3d41a1146b069abffad3c0d44860cf664390afce4d9661f7902e7943e085"},
};

// XXH64 with seed 0 over the same pattern, as printed by xxhsum -H1.
constexpr LengthVector xxh64PatternVectors[] = {
    {0, "ef46db3751d8e999"},     {1, "e934a84adb052768"},      {3, "e5c7bb4533bc65dd"},   {4, "ffced8604453cc1e"},
    {7, "14cc643f630c72d2"},     {8, "884a173614b81b8d"},      {9, "67d85784a7c78c5b"},   {31, "c346d2b59b4d8ee1"},
    {32, "cbf59c5116ff32b4"},    {33, "0c535d1acafb8ead"},     {63, "e26aa9e2a95f8e4f"},  {64, "f7c67301db6713f0"},
    {65, "c31eb63b2ae4465b"},    {100, "6ac1e58032166597"},    {129, "0ba25dfd6e891fcf"}, {1024, "138e26c65048ce29"},
    {16384, "05773fb9ae5fe381"}, {102400, "eb1adcdd9e1369a6"},
};

// XXH64 with seed 0 over xxHash's sanity buffer.
constexpr LengthVector xxh64SanityVectors[] = {
    {0, "ef46db3751d8e999"},    {1, "e934a84adb052768"},    {4, "9136a0dca57457ee"},   {8, "cdbcf538e71d1348"},
    {14, "8282dcc4994e35c8"},   {31, "299b39a290e6d783"},   {32, "18b216492bb44b70"},  {33, "55c8dc3e578f5b59"},
    {63, "a9efbe0fa0f3f4e7"},   {64, "ef558f8acac2b5cd"},   {222, "b641ae8cb691c174"}, {1024, "4775bf7cace4d177"},
    {4096, "ab77f4af85f4e70b"}, {4161, "cd3d6df2db509a75"},
};

// Owns its input as a std::string because one SHA-256 case is a million letters built at run time;
// for that reason these tables are const vectors and not constexpr arrays.
struct TextVector {
  std::string input;
  std::string_view expected;
};

// RFC 1321, appendix A.5.
const std::vector<TextVector> md5Vectors = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

// The FIPS 180 examples.
const std::vector<TextVector> sha256Vectors = {
    {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu",
     "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
    {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
};

// Looks a length up in blake3Vectors. A length that is not in the table gives an empty view, which
// cannot equal a 64-digit hash, so the comparison fails instead of passing by chance.
std::string_view blake3Of(std::size_t length) {
  for (const auto& vector : blake3Vectors)
    if (vector.length == length) return vector.expected;
  return {};
}

template <typename Hash>
std::string hashOf(std::string_view input, Feed how) {
  Hash hash;
  feed(hash, input, how);
  return hash.finalize();
}

// The counterpart of hashOf() for an algorithm picked at run time: makeHasher() chooses it from
// the mode, and the rest goes through the returned object.
std::string hasherOf(VerificationMode mode, std::string_view input, Feed how) {
  auto hasher = engine::makeHasher(mode);
  feed(*hasher, input, how);
  return hasher->finalize();
}

}  // namespace

TEST(Blake3, OfficialVectorsWithEveryKernelAndEverySplit) {
  for (blake3::Implementation implementation : blake3::availableImplementations()) {
    SCOPED_TRACE(blake3::implementationName(implementation));
    // Has to exist before hashOf() builds its Blake3 and live through the inner loops. Being local
    // to the loop body, it is destroyed before the next kernel is forced.
    blake3::ScopedImplementation forced(implementation);
    for (const auto& vector : blake3Vectors) {
      const std::string input = pattern(vector.length);
      for (Feed how : allFeeds) {
        SCOPED_TRACE(std::to_string(vector.length) + " bytes, " + feedName(how));
        EXPECT_EQ(hashOf<Blake3>(input, how), vector.expected);
      }
    }
  }
}

TEST(Blake3, FinalizeLeavesTheStateAsItWas) {
  // The last chunk stays buffered until more input arrives, so a look at the hash between
  // updates must not complete it.
  const std::string input = pattern(3073);
  Blake3 hash;
  // 2048 bytes end exactly on a chunk boundary, the case where completing the last chunk too early
  // would show. The remaining 1025 bytes then add one full chunk and one byte.
  hash.update(input.data(), 2048);
  EXPECT_EQ(hash.finalize(), blake3Of(2048));
  hash.update(input.data() + 2048, input.size() - 2048);
  EXPECT_EQ(hash.finalize(), blake3Of(3073));
  EXPECT_EQ(hash.finalize(), blake3Of(3073));
}

TEST(XXHash64, PublishedValuesWithEverySplit) {
  using Source = std::string (*)(std::size_t);
  // The spans let tables of different lengths share one array, and each is paired with the
  // function that rebuilds its inputs. The pairing matters: the tables agree for lengths 0 and 1
  // but differ at 4, with ffced8604453cc1e against 9136a0dca57457ee.
  const std::pair<std::span<const LengthVector>, Source> sets[] = {{xxh64PatternVectors, &pattern},
                                                                   {xxh64SanityVectors, &xxhashSanityBuffer}};
  for (const auto& [vectors, source] : sets) {
    for (const auto& vector : vectors) {
      const std::string input = source(vector.length);
      for (Feed how : allFeeds) {
        SCOPED_TRACE(std::to_string(vector.length) + " bytes, " + feedName(how));
        EXPECT_EQ(hashOf<XXHash64>(input, how), vector.expected);
      }
    }
  }
}

// Guards the zero padding of finalize(). The digest of these 129 bytes starts with the hex digit
// 0, so printing the number without padding would give 15 digits.
TEST(XXHash64, AValueWithLeadingZeroBitsKeepsSixteenDigits) {
  const std::string input = pattern(129);
  XXHash64 hash;
  hash.update(input.data(), input.size());
  EXPECT_LT(hash.digest(), std::uint64_t{1} << 60);
  EXPECT_EQ(hash.digest(), 0x0ba25dfd6e891fcfULL);
  EXPECT_EQ(hash.finalize(), "0ba25dfd6e891fcf");
}

TEST(Hasher, Md5AndSha256PublishedValuesWithEverySplit) {
  for (const auto& [mode, vectors] :
       {std::pair{VerificationMode::md5, &md5Vectors}, std::pair{VerificationMode::sha256, &sha256Vectors}}) {
    for (const auto& vector : *vectors) {
      for (Feed how : allFeeds) {
        SCOPED_TRACE(std::string(rawValue(mode)) + " of " + std::to_string(vector.input.size()) + " bytes, " +
                     feedName(how));
        EXPECT_EQ(hasherOf(mode, vector.input, how), vector.expected);
      }
    }
  }
}

TEST(Hasher, EachModeGivesItsOwnAlgorithm) {
  const std::string input = pattern(1025);
  EXPECT_EQ(hasherOf(VerificationMode::blake3, input, Feed::oddPieces), blake3Of(1025));
  EXPECT_EQ(hasherOf(VerificationMode::xxh64, pattern(1024), Feed::oddPieces), "138e26c65048ce29");
  // The indexes point at the "abc" rows, entry 1 of the SHA-256 table and entry 2 of the MD5
  // table, so inserting rows before them changes what is compared.
  EXPECT_EQ(hasherOf(VerificationMode::sha256, "abc", Feed::whole), sha256Vectors[1].expected);
  EXPECT_EQ(hasherOf(VerificationMode::md5, "abc", Feed::whole), md5Vectors[2].expected);
}

TEST(Hasher, QuickModeHasNone) {
  try {
    engine::makeHasher(VerificationMode::quick);
    // Reached only when makeHasher() returns normally. FAIL() records a fatal failure and leaves
    // the test; an exception of another type passes the handler below and is reported by the test
    // framework.
    FAIL() << "quick mode made a hasher";
  } catch (const StorrowError& error) {
    EXPECT_EQ(error, StorrowError::invalidConfiguration("快速模式不生成校验码"));
  }
}
