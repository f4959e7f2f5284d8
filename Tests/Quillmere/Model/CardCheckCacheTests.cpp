// The card check's cache file: its JSON form, what counts as no cache, and which volume UUIDs
// may become a file name.
#include <gtest/gtest.h>

#include "Model/CardCheckCache.h"
#include "TempDir.h"

using namespace Quillmere;
using TestSupport::TempDir;

namespace {

// Writes one record out and reads it back, then gives the reader damaged files and the naming
// function odd volume UUIDs. Encoding is compared as text first and then through a file, so both
// paths must produce the same bytes. A failed read gives an empty optional and does not throw. The
// shared sample holds two 32-byte values, and its 0xFE bytes are not valid UTF-8, so raw bytes
// could not stand in JSON without the Base64 step.
const CardCheckCache sample{std::string(32, '\x01'), std::string(32, '\xFE')};

TEST(CardCheckCache, IsTwoBase64TextsInACompactObject) {
  auto text = encodeCardCheckCache(sample);
  EXPECT_EQ(text,
            "{\"reportDigest\":\"AQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQE=\","
            "\"sourceSignature\":\"/v7+/v7+/v7+/v7+/v7+/v7+/v7+/v7+/v7+/v7+/v4=\"}");
  EXPECT_EQ(decodeCardCheckCache(text), sample);
  // The key order carries no meaning.
  EXPECT_EQ(decodeCardCheckCache("{\"sourceSignature\":\"/v7+/v7+/v7+/v7+/v7+/v7+/v7+/v7+/v7+/v7+/v4=\","
                                 "\"reportDigest\":\"AQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQE=\"}"),
            sample);

  TempDir dir;
  // The subfolder does not exist yet, so the write has to create it.
  auto file = dir / "CardCheckCache" / "3A5F-1B2C.json";
  writeCardCheckCache(file, sample);
  EXPECT_EQ(TestSupport::readFile(file), text);
  EXPECT_EQ(readCardCheckCache(file), sample);
}

TEST(CardCheckCache, AnythingButAWholeRecordIsNoCache) {
  const char* digest = "AQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQE=";
  // Where a row has a digest, that digest decodes properly, so the refusal comes from the other
  // field or the JSON around it.
  std::vector<std::string> bad{
      "",
      "[]",
      std::string("{\"reportDigest\":\"") + digest + "\"}",
      std::string("{\"sourceSignature\":\"") + digest + "\"}",
      std::string("{\"reportDigest\":\"") + digest + "\",\"sourceSignature\":\"not base64!\"}",
      std::string("{\"reportDigest\":\"") + digest + "\",\"sourceSignature\":\"AQEB\"",  // cut short
      std::string("{\"reportDigest\":\"") + digest + "\",\"sourceSignature\":\"AQE\"}",  // unpadded
      std::string("{\"reportDigest\":\"") + digest + "\",\"sourceSignature\":7}",
  };
  TempDir dir;
  for (const auto& text : bad) {
    TestSupport::writeFile(dir / "c.json", text);
    EXPECT_FALSE(readCardCheckCache(dir / "c.json")) << text;
  }
  EXPECT_FALSE(readCardCheckCache(dir / "missing.json"));
  // A readable record as the target shows that the link is refused for being a link, not for its
  // content.
  writeCardCheckCache(dir / "real.json", sample);
  std::filesystem::create_symlink(dir / "real.json", dir / "link.json");
  EXPECT_FALSE(readCardCheckCache(dir / "link.json"));
}

TEST(CardCheckCache, NamesFilesOnlyAfterPlainVolumeUUIDs) {
  struct Case {
    std::string uuid;
    std::optional<std::string> name;
  };
  // Accepted rows use ASCII letters, digits, hyphen and underscore, up to 64 characters. The last
  // row passes its length of 3 because the string would otherwise end at the NUL and become "a".
  const std::vector<Case> cases{
      {"3A5F-1B2C", "3A5F-1B2C.json"},                // FAT, exFAT
      {"0123456789ABCDEF", "0123456789ABCDEF.json"},  // NTFS
      {"f81d4fae-7dec-11d0-a765-00a0c91e6bf6", "f81d4fae-7dec-11d0-a765-00a0c91e6bf6.json"},
      {"disk_2", "disk_2.json"},
      {std::string(64, 'a'), std::string(64, 'a') + ".json"},
      {std::string(65, 'a'), std::nullopt},
      {"", std::nullopt},
      {"..", std::nullopt},
      {"../../settings", std::nullopt},
      {"a/b", std::nullopt},
      {"a.b", std::nullopt},
      {"a b", std::nullopt},
      {"Ä", std::nullopt},
      {std::string("a\0b", 3), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(cardCheckCacheFileName(c.uuid), c.name) << c.uuid;
}

}  // namespace
