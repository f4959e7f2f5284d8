/*
 * Writes reports into a temporary folder and checks the JSON file that reaches the disk: against
 * goldens, for its key order, and by decoding it back into the input. The remaining tests give
 * such files, or small handmade ones, to recordedSourceSummary. It yields the number of distinct
 * sources with their total bytes, or nothing at all when the file is refused; a sum from a partly
 * read file does not count as an answer.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "Golden.h"
#include "ReportFixtures.h"
#include "Reports/ReportExporter.h"
#include "Reports/ReportJson.h"
#include "Reports/ReportTexts.h"
#include "Reports/StoredReport.h"
#include "TempDir.h"

using namespace Quillmere;
using TestSupport::readFile;
using TestSupport::TempDir;
using TestSupport::writeFile;

namespace {

// Reads the file back instead of serialising in memory, so the checks see the exact bytes, final
// line feed included.
std::string writtenReportJson(const ReportInput& input, const TempDir& temp) {
  return readFile(ReportExporter::write(input, temp / "Reports").json);
}

// Needs ordered_json, which keeps the order of the file. Plain nlohmann::json sorts its keys while
// parsing, so the check would pass for a file in any order.
std::vector<std::string> keysInFileOrder(const nlohmann::ordered_json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

}  // namespace

TEST(ReportJsonFile, CompletedJobMatchesGolden) {
  TempDir temp;
  EXPECT_TRUE(
      ReportTests::matchesGolden("completed-report.json", writtenReportJson(ReportTests::completedJob(), temp)));
}

TEST(ReportJsonFile, FailedJobMatchesGolden) {
  TempDir temp;
  EXPECT_TRUE(ReportTests::matchesGolden("failed-report.json", writtenReportJson(ReportTests::failedJob(), temp)));
}

TEST(ReportJsonFile, KeysSortedNoNullsSlashesPlainNotesVerbatim) {
  TempDir temp;
  ReportInput input = ReportTests::failedJob();
  // With no plan, the key lists below hold neither a planned nor an uncompleted count.
  input.expectedFileCopies.reset();
  const std::string text = writtenReportJson(input, temp);
  // Searches the raw text, so it holds only while no path, note or error of the fixture contains
  // this word.
  EXPECT_EQ(text.find("null"), std::string::npos);
  // The pattern is a backslash followed by a slash, the optional JSON escape that would make paths
  // harder to read.
  EXPECT_EQ(text.find("\\/"), std::string::npos);
  EXPECT_NE(text.find("\"/Volumes/CARD/DCIM/100CANON/IMG_0001.JPG\""), std::string::npos);
  ASSERT_EQ(text.back(), '\n');

  auto document = nlohmann::ordered_json::parse(text);
  EXPECT_EQ(keysInFileOrder(document),
            (std::vector<std::string>{"checksumNote", "completedScopeVerified", "conflictSkippedCount",
                                      "contentVerifiedCount", "copiedCount", "mhlIncludedCount", "mhlNote",
                                      "mhlOmittedCount", "report", "schemaVersion", "skippedCount"}));
  EXPECT_EQ(keysInFileOrder(document["report"]),
            (std::vector<std::string>{"categorize", "destinations", "error", "finishedAt", "id", "mediaOnly", "records",
                                      "relativeFolder", "source", "startedAt", "status", "verification"}));
  // The first row has a hash but no read source, so readSource is missing from the list instead of
  // being null.
  EXPECT_EQ(keysInFileOrder(document["report"]["records"][0]),
            (std::vector<std::string>{"action", "algorithm", "bytes", "computedHash", "destination", "source"}));
  EXPECT_EQ(document["checksumNote"].get<std::string>(), ReportTexts::checksumNote);
  EXPECT_EQ(document["mhlNote"].get<std::string>(), ReportTexts::mhlNote);
  EXPECT_EQ(document["schemaVersion"], 2);
  EXPECT_EQ(document["report"]["startedAt"], "2025-03-02T14:05:10Z");
  // The card check decodes the report member back into the input.
  EXPECT_EQ(reportInputFromJson(nlohmann::json::parse(text)["report"]), input);
}

TEST(ReportJsonFile, TextThatIsNotUtf8DoesNotStopTheWriter) {
  TempDir temp;
  ReportInput input = ReportTests::completedJob();
  // Neither byte can occur in UTF-8. Each is replaced on its own by U+FFFD, the bytes EF BF BD, so
  // two bad bytes give two replacements.
  input.source = "/Volumes/CARD\xff\xfe";
  const std::string text = writtenReportJson(input, temp);
  EXPECT_NE(text.find("\"/Volumes/CARD\xEF\xBF\xBD\xEF\xBF\xBD\""), std::string::npos);
}

// A file copied to several destinations has several rows but is one source. The completed job has
// four rows and yields 2 sources with 104857600 + 31457280 = 136314880 bytes.
TEST(RecordedSourceSummary, CountsEachSourceOnceWithItsFirstRowBytes) {
  TempDir temp;
  struct Case {
    ReportInput input;
    SourceSummary summary;
  };
  ReportInput empty = ReportTests::completedJob();
  empty.records.clear();
  ReportInput firstRowWins = ReportTests::completedJob();
  // Had the later row won, the total would be 1 + 31457280; had both been added, it would be one
  // byte too high.
  firstRowWins.records[1].bytes = 1;  // same source, a later row with another size
  const Case cases[] = {
      {ReportTests::completedJob(), {2, 104857600 + 31457280}},
      {ReportTests::failedJob(), {3, 5242880 + 4194304 + 73400320}},  // conflicts count too
      {ReportTests::dualJob(), {2, 524288000 + 262144000}},
      {firstRowWins, {2, 104857600 + 31457280}},
      {empty, {0, 0}},
  };
  for (const auto& c : cases) {
    auto path = ReportExporter::write(c.input, temp / "Reports").json;
    EXPECT_EQ(ReportExporter::recordedSourceSummary(path), c.summary) << c.input.id;
  }
}

TEST(RecordedSourceSummary, ReadsOnlyWhatItNeeds) {
  TempDir temp;
  // Holds only the path to the rows plus the two keys that are read. The unknown key with an array
  // as its value must be skipped, and 7 + 3 gives the expected 10.
  writeFile(temp / "minimal.json",
            R"({"report":{"records":[{"source":"a","bytes":7,"extra":[1]},{"source":"b","bytes":3}]}})");
  EXPECT_EQ(ReportExporter::recordedSourceSummary(temp / "minimal.json"), (SourceSummary{2, 10}));
}

// Each defect must void the whole result. A bad row after a good one may not leave {1, 1} behind,
// and 9223372036854775807 + 1 may not wrap, as that sum does not fit in a signed 64-bit integer.
// Repeated keys are refused too, because parsers differ on which value they keep.
TEST(RecordedSourceSummary, RefusesTruncatedAndMistypedReports) {
  TempDir temp;
  const std::string good = writtenReportJson(ReportTests::completedJob(), temp);
  const std::pair<const char*, std::string> cases[] = {
      {"truncated", good.substr(0, good.size() / 2)},
      {"last brace missing", good.substr(0, good.rfind('}'))},
      {"empty", ""},
      {"not JSON", "report"},
      {"no report", R"({"records":[]})"},
      {"report not an object", R"({"report":[]})"},
      {"no records", R"({"report":{}})"},
      {"records not an array", R"({"report":{"records":{}}})"},
      {"row without source", R"({"report":{"records":[{"bytes":1}]}})"},
      {"row without bytes", R"({"report":{"records":[{"source":"a"}]}})"},
      {"bytes as text", R"({"report":{"records":[{"source":"a","bytes":"1"}]}})"},
      {"fractional bytes", R"({"report":{"records":[{"source":"a","bytes":1.5}]}})"},
      {"source as number", R"({"report":{"records":[{"source":1,"bytes":1}]}})"},
      {"bad row after a counted source", R"({"report":{"records":[{"source":"a","bytes":1},{"source":"a"}]}})"},
      {"total beyond 64 bits",
       R"({"report":{"records":[{"source":"a","bytes":9223372036854775807},{"source":"b","bytes":1}]}})"},
      {"invalid UTF-8", "{\"report\":{\"records\":[{\"source\":\"\xff\",\"bytes\":1}]}}"},
      {"report repeated", R"({"report":{"records":[]},"report":{"records":[{"source":"a","bytes":1}]}})"},
      {"records repeated", R"({"report":{"records":[{"source":"a","bytes":1}],"records":[]}})"},
      {"row key repeated", R"({"report":{"records":[{"source":"a","bytes":1,"bytes":2}]}})"},
      {"row not an object", R"({"report":{"records":[7]}})"},
      {"content after the document", R"({"report":{"records":[]}} {})"},
  };
  for (const auto& [name, text] : cases) {
    // The cases share one path, so each write has to replace the text of the case before.
    writeFile(temp / "case.json", text);
    EXPECT_EQ(ReportExporter::recordedSourceSummary(temp / "case.json"), std::nullopt) << name;
  }
  // A missing file gives the same empty answer as a damaged one, not an exception.
  EXPECT_EQ(ReportExporter::recordedSourceSummary(temp / "missing.json"), std::nullopt);
}

TEST(RecordedSourceSummary, RefusesLinksFifosFoldersAndHugeFiles) {
  TempDir temp;
  auto real = ReportExporter::write(ReportTests::completedJob(), temp / "Reports").json;
  // The refusals below prove something only if the file itself is readable: the link points to it
  // and the huge file starts with its text.
  ASSERT_TRUE(ReportExporter::recordedSourceSummary(real));

  std::filesystem::create_symlink(real, temp / "link.json");
  EXPECT_EQ(ReportExporter::recordedSourceSummary(temp / "link.json"), std::nullopt);

  // A FIFO without a writer would block a plain open for reading forever.
  ASSERT_EQ(::mkfifo((temp / "fifo.json").c_str(), 0600), 0);
  EXPECT_EQ(ReportExporter::recordedSourceSummary(temp / "fifo.json"), std::nullopt);

  // The folder that holds the report: a path that exists but is no regular file.
  EXPECT_EQ(ReportExporter::recordedSourceSummary(real.parent_path()), std::nullopt);

  // Larger than any report the writer makes (the tail is a hole of NUL bytes, never read).
  writeFile(temp / "huge.json", readFile(real));
  // One byte over the limit, so a check that let in even a single byte more would fail.
  std::filesystem::resize_file(temp / "huge.json", kMaxStoredReportBytes + 1);
  EXPECT_EQ(ReportExporter::recordedSourceSummary(temp / "huge.json"), std::nullopt);
}
