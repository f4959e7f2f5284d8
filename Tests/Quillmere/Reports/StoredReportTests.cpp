// Reading stored reports of long jobs: a report.json of 200,000 rows (a long time-lapse
// copied to three disks writes about 430 bytes a row) is read row by row, by the summary
// reader and by the card check's reader alike.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "ReportFixtures.h"
#include "Reports/ReportExporter.h"
#include "Reports/ReportJson.h"
#include "Reports/ReportTexts.h"
#include "Reports/StoredReport.h"
#include "TempDir.h"

using namespace Quillmere;
using TestSupport::TempDir;

namespace {

constexpr int kRows = 200000;
constexpr int kDisks = 3;

// Row n copies source file n / 3 to disk n % 3; each disk's row gives the file another size,
// so that only the first row's size may count. The texts are parameters so that the writer can
// lay out one row of markers (see rowText).
ReportFileInput rowOf(std::string_view name, std::string_view disk, std::int64_t bytes, std::string hash) {
  ReportFileInput row;
  row.source = std::string("/media/editor/A7S3_CARD_0042/DCIM/100MSDCF_TIMELAPSE/").append(name);
  row.destination = std::string("/media/editor/Backup-RAID-")
                        .append(disk)
                        .append("/Projects/2026.12.16 Coastline night/延时摄影图片序列/DCIM/100MSDCF_TIMELAPSE/JPG/")
                        .append(name);
  row.bytes = bytes;
  row.action = "copied";
  row.algorithm = "sha256";
  row.computedHash = std::move(hash);
  return row;
}

std::string fileName(int file) {
  char name[32];
  std::snprintf(name, sizeof name, "G%07d.JPG", file);
  return name;
}

ReportFileInput generatedRow(int n) {
  const int file = n / kDisks, disk = n % kDisks;
  return rowOf(fileName(file), std::to_string(disk), 5'000'000 + file + disk * 7,
               std::string(64, "0123456789abcdef"[file % 16]));
}

// The writer's text of row n. The writer lays out one row of markers once; each row replaces
// them (the test compares decoded rows with generatedRow, so a wrong expansion fails it). Two
// hundred thousand rows through the JSON library take minutes in the sanitizer build.
class RowText {
 public:
  RowText() {
    const std::string text = toJson(rowOf("@NAME@", "@DISK@", kBytesMarker, std::string(64, '@'))).dump(2);
    const std::regex markers("@NAME@|@DISK@|" + std::to_string(kBytesMarker) + "|@{64}");
    std::size_t at = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), markers); it != std::sregex_iterator(); ++it) {
      pieces_.push_back(text.substr(at, it->position() - at));
      const std::string found = it->str();
      fields_.push_back(found == "@NAME@"   ? Field::name
                        : found == "@DISK@" ? Field::disk
                        : found[0] == '@'   ? Field::hash
                                            : Field::bytes);
      at = it->position() + it->length();
    }
    pieces_.push_back(text.substr(at));
  }

  void append(std::string& out, int n) const {
    const int file = n / kDisks, disk = n % kDisks;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      out += pieces_[i];
      switch (fields_[i]) {
        case Field::name: out += fileName(file); break;
        case Field::disk: out += std::to_string(disk); break;
        case Field::bytes: out += std::to_string(5'000'000 + file + disk * 7); break;
        case Field::hash: out.append(64, "0123456789abcdef"[file % 16]); break;
      }
    }
    out += pieces_.back();
  }

 private:
  static constexpr std::int64_t kBytesMarker = 987654321987;
  enum class Field { name, disk, bytes, hash };
  std::vector<std::string> pieces_;
  std::vector<Field> fields_;
};

// A report.json of kRows generated rows in the writer's layout, written row by row so that the
// test itself stays small.
std::filesystem::path writeLongReport(const TempDir& temp) {
  ReportInput input = ReportTests::completedJob();
  input.records.clear();
  input.expectedFileCopies = kRows;
  StorrowCore::Json report = toJson(input);
  report.erase("records");
  std::ofstream out(temp / "report.json", std::ios::binary);
  out << "{\n  \"checksumNote\": " << StorrowCore::Json(std::string(ReportTexts::checksumNote)).dump()
      << ",\n  \"completedScopeVerified\": true,\n  \"report\": {\n";
  for (const auto& [key, value] : report.items()) out << "    \"" << key << "\": " << value.dump() << ",\n";
  out << "    \"records\": [\n";
  const RowText rows;
  std::string text;
  for (int n = 0; n < kRows; ++n) {
    text.clear();
    if (n) text += ",\n";
    rows.append(text, n);
    out << text;
  }
  out << "\n    ]\n  },\n  \"schemaVersion\": 2\n}\n";
  out.close();
  EXPECT_TRUE(out.good());
  return temp / "report.json";
}

std::uint64_t fnv1a(std::uint64_t hash, std::string_view bytes) {
  for (unsigned char c : bytes) hash = (hash ^ c) * 0x100000001b3ull;
  return hash;
}

}  // namespace

TEST(StoredReport, ReportOfTwoHundredThousandRowsIsSummedAndDecoded) {
  TempDir temp;
  const auto path = writeLongReport(temp);
  ASSERT_GT(std::filesystem::file_size(path), 64u * 1024 * 1024);  // beyond the old whole-file limit

  const int files = (kRows + kDisks - 1) / kDisks;
  std::int64_t bytes = 0;
  for (int file = 0; file < files; ++file) bytes += 5'000'000 + file;
  EXPECT_EQ(ReportExporter::recordedSourceSummary(path), (SourceSummary{files, bytes}));

  std::uint64_t streamedHash = 0xcbf29ce484222325ull, streamedBytes = 0;
  auto stored = readStoredReport(path, [&](std::string_view piece) {
    streamedHash = fnv1a(streamedHash, piece);
    streamedBytes += piece.size();
  });
  ASSERT_TRUE(stored);
  EXPECT_TRUE(stored->completedScopeVerified);
  EXPECT_EQ(stored->report.expectedFileCopies, kRows);
  EXPECT_EQ(stored->report.id, ReportTests::completedJob().id);
  ASSERT_EQ(stored->report.records.size(), static_cast<std::size_t>(kRows));
  for (int n : {0, 1, 2, 123457, kRows - 1}) EXPECT_EQ(stored->report.records[n], generatedRow(n)) << n;

  // The bytes shown to the caller are the file's, in order (the card check hashes them).
  EXPECT_EQ(streamedBytes, std::filesystem::file_size(path));
  EXPECT_EQ(streamedHash, fnv1a(0xcbf29ce484222325ull, TestSupport::readFile(path)));
}

TEST(StoredReport, CardCheckReaderDecodesStrictlyAndRefusesWhatTheSummaryRefuses) {
  TempDir temp;
  const auto real = ReportExporter::write(ReportTests::completedJob(), temp / "Reports").json;
  auto stored = readStoredReport(real);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->report, ReportTests::completedJob());

  const std::string good = TestSupport::readFile(real);
  const auto without = [&](std::string_view key) {
    auto document = StorrowCore::Json::parse(good);
    document.erase(std::string(key));
    return document.dump();
  };
  const auto withRow = [&](const StorrowCore::Json& row) {
    auto document = StorrowCore::Json::parse(good);
    document["report"]["records"].push_back(row);
    return document.dump();
  };
  const std::pair<const char*, std::string> cases[] = {
      {"truncated", good.substr(0, good.size() - 3)},
      {"no completedScopeVerified", without("completedScopeVerified")},
      {"no report", without("report")},
      {"row without destination", withRow({{"source", "a"}, {"bytes", 1}, {"action", "copied"}, {"algorithm", "md5"}})},
      {"row not an object", withRow(3)},
  };
  for (const auto& [name, text] : cases) {
    TestSupport::writeFile(temp / "case.json", text);
    EXPECT_EQ(readStoredReport(temp / "case.json"), std::nullopt) << name;
  }

  // The cap holds for what is read: a file larger than it is refused without a row.
  int rows = 0;
  auto capped = streamStoredReport(
      real, [&](const StorrowCore::Json&) { ++rows; }, {}, good.size() - 1);
  EXPECT_EQ(capped, std::nullopt);
  EXPECT_EQ(rows, 0);
}
