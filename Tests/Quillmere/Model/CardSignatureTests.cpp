// The card signature over real files: which bytes it samples, how it writes a file's line,
// and when it refuses (a file without a date, a file that changed under it).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include "Model/CardSignature.h"
#include "StorrowCore/ContentHasher.h"
#include "StorrowCore/StorrowError.h"
#include "TempDir.h"

using namespace Quillmere;
using StorrowCore::MediaFile;
using TestSupport::TempDir;

namespace {

StorrowCore::Date fileDate(const std::filesystem::path& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0);
  return StorrowCore::dateFromTimespec(status.st_mtim.tv_sec, status.st_mtim.tv_nsec);
}

void setFileDate(const std::filesystem::path& path, std::int64_t seconds, long nanoseconds) {
  timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// 978307200 is 2001-01-01 in POSIX seconds.
constexpr std::int64_t k2001 = 978307200;

TEST(CardSignature, HashesEachFilesLineAndTheSampledBytes) {
  struct Case {
    std::size_t size;
    // The pieces that must be hashed: offset and length.
    std::vector<std::pair<std::size_t, std::size_t>> pieces;
  };
  const std::vector<Case> cases{
      {0, {}},
      {1, {{0, 1}}},
      {12288, {{0, 12288}}},  // read whole up to and including 12,288 bytes
      {12289, {{0, 4096}, {4096, 4096}, {8193, 4096}}},
      {100000, {{0, 4096}, {47952, 4096}, {95904, 4096}}},
  };
  for (const auto& c : cases) {
    TempDir dir;
    TestSupport::writePatternFile(dir / "DCIM/F.ARW", c.size, 7);
    setFileDate(dir / "DCIM/F.ARW", k2001 + 736000000, 500000000);
    auto content = TestSupport::readFile(dir / "DCIM/F.ARW");

    auto expected = StorrowCore::makeContentHasher(StorrowCore::VerificationMode::sha256);
    expected->update("10:DCIM/F.ARW:" + std::to_string(c.size) + ":736000000.5\n");
    for (auto [offset, length] : c.pieces) expected->update(content.substr(offset, length));

    std::vector<MediaFile> files{{"DCIM/F.ARW", static_cast<std::int64_t>(c.size), StorrowCore::MediaCategory::raw}};
    EXPECT_EQ(cardSignature(dir.path(), files, {fileDate(dir / "DCIM/F.ARW")}), expected->finalizeBytes()) << c.size;
  }
}

TEST(CardSignature, WritesModificationTimesAsShortestDecimals) {
  struct Case {
    double seconds;
    const char* text;
  };
  for (auto c : std::vector<Case>{{736000000, "736000000.0"},
                                  {736000000.5, "736000000.5"},
                                  {736000000.25, "736000000.25"},
                                  {0, "0.0"},
                                  {0.1, "0.1"},
                                  {-1.5, "-1.5"},
                                  {0.0001, "0.0001"}})
    EXPECT_EQ(signatureTimeText(StorrowCore::dateFromSecondsSince2001(c.seconds)), c.text) << c.seconds;
}

TEST(CardSignature, DependsOnOrderButNotOnCategories) {
  TempDir dir;
  TestSupport::writePatternFile(dir / "A.JPG", 3000, 1);
  TestSupport::writePatternFile(dir / "B.JPG", 3000, 2);
  std::vector<std::optional<StorrowCore::Date>> dates{fileDate(dir / "A.JPG"), fileDate(dir / "B.JPG")};
  std::vector<MediaFile> files{{"A.JPG", 3000, StorrowCore::MediaCategory::jpg},
                               {"B.JPG", 3000, StorrowCore::MediaCategory::jpg}};
  auto signature = cardSignature(dir.path(), files, dates);
  EXPECT_EQ(signature.size(), 32u);

  auto recategorised = files;
  recategorised[1].category = StorrowCore::MediaCategory::other;
  EXPECT_EQ(cardSignature(dir.path(), recategorised, dates), signature);

  std::vector<MediaFile> swapped{files[1], files[0]};
  EXPECT_NE(cardSignature(dir.path(), swapped, {dates[1], dates[0]}), signature);

  EXPECT_EQ(cardSignature(dir.path(), {}, {}),
            std::string("\xe3\xb0\xc4\x42\x98\xfc\x1c\x14\x9a\xfb\xf4\xc8\x99\x6f\xb9\x24"
                        "\x27\xae\x41\xe4\x64\x9b\x93\x4c\xa4\x95\x99\x1b\x78\x52\xb8\x55",
                        32));  // SHA-256 of nothing
}

TEST(CardSignature, RefusesFilesThatChangedOrHaveNoDate) {
  TempDir dir;
  TestSupport::writePatternFile(dir / "A.MP4", 20000, 1);
  auto date = fileDate(dir / "A.MP4");
  auto kindOf = [&](const std::vector<MediaFile>& files, const std::vector<std::optional<StorrowCore::Date>>& dates) {
    try {
      cardSignature(dir.path(), files, dates);
    } catch (const StorrowCore::StorrowError& error) {
      return error;
    }
    ADD_FAILURE() << "no failure";
    return StorrowCore::StorrowError::cancelled();
  };
  const auto path = (dir / "A.MP4").string();

  // No date: refused before the file is opened, so even a missing file says "changed".
  EXPECT_EQ(kindOf({{"GONE.MP4", 1}}, {std::nullopt}), StorrowCore::StorrowError::changed((dir / "GONE.MP4").string()));
  // Listed larger than it is: the last sample comes back short.
  EXPECT_EQ(kindOf({{"A.MP4", 30000}}, {date}), StorrowCore::StorrowError::changed(path));
  // Listed smaller (a small file read whole): the size no longer matches afterwards.
  EXPECT_EQ(kindOf({{"A.MP4", 100}}, {date}), StorrowCore::StorrowError::changed(path));
  // Modified after the listing.
  EXPECT_EQ(kindOf({{"A.MP4", 20000}}, {date - std::chrono::seconds(1)}), StorrowCore::StorrowError::changed(path));
  // A file that cannot be opened passes the system's error through.
  auto missing = kindOf({{"GONE.MP4", 1}}, {date});
  EXPECT_EQ(missing.kind(), StorrowCore::StorrowError::Kind::io);
  EXPECT_NE(missing.payload().find("GONE.MP4："), std::string::npos);
  // A link in the card's place is never followed.
  std::filesystem::create_symlink(dir / "A.MP4", dir / "L.MP4");
  EXPECT_EQ(kindOf({{"L.MP4", 20000}}, {date}).kind(), StorrowCore::StorrowError::Kind::io);
}

}  // namespace
