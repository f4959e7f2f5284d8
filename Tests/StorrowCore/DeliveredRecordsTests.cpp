// The records a job delivers, kept compactly by the engine until its report and by its callers
// for the report of a run that fails: given back as they came, one by one or all at once.
#include "StorrowCore/DeliveredRecords.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "RecordShapes.h"

using namespace StorrowCore;
using RecordShapes::everyRecordShape;

TEST(DeliveredRecords, GivesBackEveryRecordAsItCameInOrder) {
  const std::vector<CopyRecord> shapes = everyRecordShape();
  struct Case {
    const char* name;
    std::vector<CopyRecord> records;
  };
  std::vector<CopyRecord> many;  // the texts of many records fill several blocks
  for (int i = 0; i < 30000; ++i) {
    CopyRecord r = shapes[static_cast<std::size_t>(i) % 6];
    r.source += "/" + std::to_string(i);
    r.bytes = i;
    many.push_back(std::move(r));
  }
  // Paths kept after the start they share with one of the two records before: every way a
  // start can be shared, or not, and where it can end.
  const auto withPaths = [&](std::string source, std::string destination, std::optional<std::string> readSource) {
    CopyRecord r = shapes[0];
    r.source = std::move(source);
    r.destination = std::move(destination);
    r.readSource = std::move(readSource);
    return r;
  };
  const std::vector<CopyRecord> sharedStarts = {
      withPaths("/card/DCIM/A.JPG", "/d1/job/DCIM/A.JPG", std::nullopt),
      withPaths("/card/DCIM/A.JPG", "/d2/job/DCIM/A.JPG", std::nullopt),            // the same source
      withPaths("/card/DCIM/AB.JPG", "/d1/job/DCIM/AB.JPG", "/d1/job/DCIM/A.JPG"),  // two back
      withPaths("/card/DCIM/A", "/d1/job/DCIM/A", ""),                              // a start only
      withPaths("/card/DCIM/A", "/d1/job/DCIM/A", std::nullopt),                    // whole paths
      withPaths("/card/卡/照片.JPG", "/d1/卡/照相.JPG", "/d1/卡/照片.JPG"),         // within a character
      withPaths("", "/d1", "/d1/卡/照"),
      withPaths("/card/DCIM/A.JPG", "", std::nullopt),  // only three back
      withPaths("/card/DCIM/A.JPG", "/d1", "/d1/卡/照片.JPG"),
  };
  // Hashes kept as the bytes they spell when they are lower-case hexadecimal, else as they came.
  const auto withHashes = [&](std::optional<std::string> sha256, std::optional<std::string> checksum) {
    CopyRecord r = shapes[0];
    r.sha256 = std::move(sha256);
    r.checksum = std::move(checksum);
    return r;
  };
  const std::vector<CopyRecord> hashes = {
      withHashes("0123456789abcdef" + std::string(48, 'f'), "00ff"),
      withHashes(std::string(64, '0'), std::nullopt),
      withHashes("ABCDEF01", "abcdef0"),           // upper case; an odd length
      withHashes("0123456789abcdeF", "abcdefgh"),  // one upper-case digit; not hexadecimal
      withHashes("", "zz"),
      withHashes(std::nullopt, std::string("a\0b", 3)),
      // A SHA-256 the record before has as well, with the checksum the same, another or none;
      // one only the record two back has; upper case and empty ones shared.
      withHashes(std::string(64, '1'), std::nullopt),
      withHashes(std::string(64, '1'), std::string(64, '1')),
      withHashes(std::string(64, '1'), "00ff"),
      withHashes(std::string(64, '1'), std::nullopt),
      withHashes(std::string(64, '2'), std::nullopt),
      withHashes(std::string(64, '1'), std::string(64, '1')),
      withHashes(std::nullopt, std::nullopt),
      withHashes(std::string(64, '1'), std::nullopt),
      withHashes("ABCDEF01", std::nullopt),
      withHashes("ABCDEF01", "ABCDEF01"),
      withHashes("", std::nullopt),
      withHashes("", ""),
  };
  // Small fields kept once for a run of records that share them, and again where one differs,
  // if only in whether it is there; a read source that is the record's own source.
  const auto withFields = [&](std::int64_t bytes, std::optional<PublishingMethod> method,
                              std::optional<VerificationMode> algorithm, std::optional<std::string> readSource) {
    CopyRecord r = shapes[0];
    r.bytes = bytes;
    r.publishingMethod = method;
    r.checksumAlgorithm = algorithm;
    r.readSource = std::move(readSource);
    return r;
  };
  const PublishingMethod rename = PublishingMethod::atomicExclusiveRename;
  const VerificationMode sha = VerificationMode::sha256;
  const std::string source = shapes[0].source;
  const std::vector<CopyRecord> fields = {
      withFields(1024, rename, sha, source),
      withFields(1024, rename, sha, source),
      withFields(1024, rename, sha, source + ".xmp"),
      withFields(1025, rename, sha, source),
      withFields(1025, std::nullopt, sha, std::nullopt),
      withFields(1025, std::nullopt, std::nullopt, source),
      withFields(1025, std::nullopt, std::nullopt, source.substr(0, 5)),
      withFields(1025, PublishingMethod::exclusiveCreateVerified, std::nullopt, ""),
      withFields(0, PublishingMethod::exclusiveCreateVerified, std::nullopt, source),
  };
  const Case cases[] = {{"none", {}},       {"every shape", shapes},  {"shared starts", sharedStarts},
                        {"hashes", hashes}, {"small fields", fields}, {"many", many}};
  for (const auto& c : cases) {
    DeliveredRecords delivered;
    for (const auto& record : c.records) delivered.add(record);
    EXPECT_EQ(delivered.size(), c.records.size()) << c.name;
    // Read one by one, as the engine's final checks read them, and then all at once.
    std::vector<CopyRecord> visited;
    delivered.forEach([&](std::size_t index, const CopyRecord& record) {
      EXPECT_EQ(index, visited.size()) << c.name;
      visited.push_back(record);
    });
    EXPECT_EQ(visited, c.records) << c.name;
    EXPECT_EQ(delivered.take(), c.records) << c.name;
    EXPECT_EQ(delivered.size(), 0u) << c.name;
    // Taken, the list starts again empty.
    delivered.add(shapes[2]);
    EXPECT_EQ(delivered.take(), std::vector<CopyRecord>{shapes[2]}) << c.name;
  }
}

// A caller done with the records walks them once: the blocks it has passed are freed, those
// still ahead must give back their records whole, and the list is left empty for a new job.
TEST(DeliveredRecords, TakenOneByOneGivesEveryRecordAndEmptiesTheList) {
  const std::vector<CopyRecord> shapes = everyRecordShape();
  std::vector<CopyRecord> many;  // several blocks, the paths of each sharing starts across them
  for (int i = 0; i < 40000; ++i) {
    CopyRecord r = shapes[static_cast<std::size_t>(i) % shapes.size()];
    r.source = "/card/DCIM/" + std::to_string(i / 2) + ".JPG";
    r.destination = "/d" + std::to_string(i % 2) + "/job/DCIM/" + std::to_string(i / 2) + ".JPG";
    r.bytes = std::int64_t{1} << (i % 63);
    many.push_back(std::move(r));
  }
  DeliveredRecords delivered;
  for (const auto& record : many) delivered.add(record);
  std::vector<CopyRecord> taken;
  delivered.takeEach([&](std::size_t index, const CopyRecord& record) {
    EXPECT_EQ(index, taken.size());
    taken.push_back(record);
  });
  EXPECT_EQ(taken, many);
  EXPECT_EQ(delivered.size(), 0u);
  delivered.forEach([](std::size_t, const CopyRecord&) { ADD_FAILURE() << "a record left after it was taken"; });
  delivered.add(shapes[1]);
  EXPECT_EQ(delivered.take(), std::vector<CopyRecord>{shapes[1]});
}
