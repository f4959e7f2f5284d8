/*
 * Tests which rows of a job enter the MHL list and what XML comes out. jobOver builds a job over
 * real copies with a fixed modification time and digests from the command-line tools. The list is
 * then examined directly through qualifyingMhlItems and makeMhl, or written by
 * ReportExporter::write and read back with xmllint, which validates it against the schema and
 * answers XPath queries. The counts in the JSON report have to agree with what the list holds.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "CommandRunner.h"
#include "MhlList.h"
#include "ReportFixtures.h"
#include "Reports/ReportExporter.h"
#include "TempDir.h"
#include "XmlText.h"

using namespace Quillmere;
using ReportTests::runCommand;
using ReportTests::toolDigest;
using ReportTests::utc;
using TestSupport::readFile;
using TestSupport::TempDir;

namespace {

const std::filesystem::path kSchema = std::filesystem::path(REPORTS_TEST_DIR) / "mhl-1.1.xsd";
// Lies a day before the job's own times, so a list that mixed up the file's date and the hash date
// would be noticed.
const char* const kModified = "2025-02-28T17:45:12Z";

// A completed job over real copies in temp/dest, each hashed by the Debian tool for its
// algorithm ("md5" or "xxh64"); every copy's modification time is kModified.
struct RealFile {
  std::string name;
  std::size_t size;
  std::string algorithm;
};

ReportInput jobOver(const TempDir& temp, const std::vector<RealFile>& files) {
  ReportInput input = ReportTests::completedJob();
  // Taken from the first file alone, even when the rows mix algorithms. The test for an empty list
  // comes first because front() needs an element.
  input.verification = files.empty() ? "md5" : files.front().algorithm;
  input.records.clear();
  input.expectedFileCopies.reset();
  unsigned seed = 1;
  for (const auto& file : files) {
    auto path = temp / "dest" / file.name;
    TestSupport::writePatternFile(path, file.size, seed++);
    // Must follow the writing, which sets the modification time anew. last_write_time works with
    // the file clock, hence the conversion from system time.
    std::filesystem::last_write_time(path, std::chrono::file_clock::from_sys(utc(kModified)));
    // Any algorithm other than "md5" is hashed by xxhsum, so a RealFile marked "sha256" would get
    // an XXH64 digest under the wrong name.
    input.records.push_back(ReportTests::row("/card/" + file.name, path.string(), static_cast<std::int64_t>(file.size),
                                             "copied", file.algorithm,
                                             toolDigest(file.algorithm == "md5" ? "md5sum" : "xxhsum", path)));
  }
  return input;
}

void expectValid(const std::filesystem::path& mhl) {
  // With --noout xmllint does not echo the document, so the output shown on failure is its
  // messages. Text that is not well-formed fails here just as a breach of the schema does.
  auto result = runCommand({"xmllint", "--noout", "--schema", kSchema.string(), mhl.string()});
  EXPECT_EQ(result.exitCode, 0) << result.output;
}

// Returns the answer as text, so counts are compared with strings such as "2". Since runCommand
// merges standard error into the output, a warning from xmllint would show up in the value.
std::string xpath(const std::filesystem::path& mhl, const std::string& expression) {
  auto result = runCommand({"xmllint", "--xpath", expression, mhl.string()});
  EXPECT_EQ(result.exitCode, 0) << expression << ": " << result.output;
  // xmllint ends its answer with a line feed of its own.
  if (result.output.ends_with('\n')) result.output.pop_back();
  return result.output;
}

// Turns the number into text so it compares like an xpath answer. A key that is missing or not a
// number makes get throw, which fails the test.
std::string writtenCount(const std::filesystem::path& json, const char* key) {
  return std::to_string(nlohmann::json::parse(readFile(json))[key].get<std::int64_t>());
}

}  // namespace

TEST(MhlList, Md5JobWithAnEmptyFileListsTheOthers) {
  TempDir temp;
  // The empty file sits in the middle on purpose: leaving it out shifts the list against the rows,
  // so its second hash element, counted from 1, belongs to records[2].
  ReportInput input = jobOver(temp, {{"A001.MP4", 5000, "md5"}, {"empty.txt", 0, "md5"}, {"B002.MP4", 7000, "md5"}});
  auto artifacts = ReportExporter::write(input, temp / "Reports");
  ASSERT_TRUE(artifacts.mhl);
  EXPECT_EQ(artifacts.mhl->filename(), "verified.mhl");
  expectValid(*artifacts.mhl);
  EXPECT_EQ(writtenCount(artifacts.json, "mhlIncludedCount"), "2");
  EXPECT_EQ(writtenCount(artifacts.json, "mhlOmittedCount"), "1");
  EXPECT_EQ(xpath(*artifacts.mhl, "count(//hash)"), "2");
  EXPECT_EQ(xpath(*artifacts.mhl, "string(//hash[2]/file)"), input.records[2].destination);
  EXPECT_EQ(xpath(*artifacts.mhl, "string(//hash[2]/md5)"), *input.records[2].computedHash);
  // The two dates have different sources: this one is the modification time set on the copy, the
  // next the finish time of the job.
  EXPECT_EQ(xpath(*artifacts.mhl, "string(//hash[1]/lastmodificationdate)"), kModified);
  EXPECT_EQ(xpath(*artifacts.mhl, "string(//hash[1]/hashdate)"), "2025-03-01T08:42:05Z");
  // The text report states the same coverage in Chinese, 2 of 3 rows, and so has to agree with the
  // JSON counts.
  EXPECT_NE(readFile(artifacts.txt).find("MHL 覆盖：2 / 3 条"), std::string::npos);
}

TEST(MhlList, ExactTextOfAList) {
  TempDir temp;
  // One row of each algorithm, so the exact text covers both hash elements: md5 for the first,
  // xxhash64be for the second.
  ReportInput input = jobOver(temp, {{"A.MP4", 10, "md5"}, {"B.MP4", 20, "xxh64"}});
  std::vector<MhlItem> items = qualifyingMhlItems(input, {"ana", "studio-mac"});
  ASSERT_EQ(items.size(), 2u);
  // makeMhl gets the items that already passed qualifyingMhlItems. The creation date and both hash
  // dates equal the finish time, 08:42:05, and only startdate shows 08:30:00.
  EXPECT_EQ(makeMhl(input, items, {"ana", "studio-mac"}),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<!-- Original MHL 1.1; compatible algorithms only. Full job outcome is in report.json. -->\n"
            "<hashlist version=\"1.1\">\n"
            "  <creationdate>2025-03-01T08:42:05Z</creationdate>\n"
            "  <creatorinfo>\n"
            "    <username>ana</username>\n"
            "    <hostname>studio-mac</hostname>\n"
            "    <tool>Fennoway</tool>\n"
            "    <source>/Volumes/EOS_DIGITAL</source>\n"
            "    <startdate>2025-03-01T08:30:00Z</startdate>\n"
            "    <finishdate>2025-03-01T08:42:05Z</finishdate>\n"
            "    <log>Task 6F1D2C3B-4A5E-4F60-8A7B-9C0D1E2F3A4B; status=completed. Compatible verified entries only. "
            "Refer to report.json for excluded algorithms, skipped conflicts and failures.</log>\n"
            "  </creatorinfo>\n"
            "  <hash>\n"
            "    <file>" +
                input.records[0].destination +
                "</file>\n"
                "    <size>10</size>\n"
                "    <lastmodificationdate>2025-02-28T17:45:12Z</lastmodificationdate>\n"
                "    <md5>" +
                *input.records[0].computedHash +
                "</md5>\n"
                "    <hashdate>2025-03-01T08:42:05Z</hashdate>\n"
                "  </hash>\n"
                "  <hash>\n"
                "    <file>" +
                input.records[1].destination +
                "</file>\n"
                "    <size>20</size>\n"
                "    <lastmodificationdate>2025-02-28T17:45:12Z</lastmodificationdate>\n"
                "    <xxhash64be>" +
                *input.records[1].computedHash +
                "</xxhash64be>\n"
                "    <hashdate>2025-03-01T08:42:05Z</hashdate>\n"
                "  </hash>\n"
                "</hashlist>\n");
}

TEST(MhlList, FiveEntitiesAndALineFeedReadBackAsWritten) {
  TempDir temp;
  // The first name holds all five characters that have predefined XML entities; the second holds a
  // line feed, which must come back from the parser unchanged.
  const std::vector<RealFile> files = {{"Tom & Jerry <cut> \"final\" it's.MP4", 100, "md5"},
                                       {"line\nfeed 中文.MOV", 200, "xxh64"}};
  ReportInput input = jobOver(temp, files);
  input.source = "/Volumes/R&D <\"card\"> 'A'";
  auto artifacts = ReportExporter::write(input, temp / "Reports");
  ASSERT_TRUE(artifacts.mhl);
  expectValid(*artifacts.mhl);
  const std::string text = readFile(*artifacts.mhl);
  // Checks the raw bytes, since the xpath queries below see the text after the parser has replaced
  // the entities and could not tell how it was written.
  EXPECT_NE(text.find("<source>/Volumes/R&amp;D &lt;&quot;card&quot;&gt; &apos;A&apos;</source>"), std::string::npos);
  EXPECT_NE(text.find("Tom &amp; Jerry &lt;cut&gt; &quot;final&quot; it&apos;s.MP4</file>"), std::string::npos);
  EXPECT_EQ(xpath(*artifacts.mhl, "string(//creatorinfo/source)"), input.source);
  EXPECT_EQ(xpath(*artifacts.mhl, "string(//hash[1]/file)"), input.records[0].destination);
  EXPECT_EQ(xpath(*artifacts.mhl, "string(//hash[2]/file)"), input.records[1].destination);
  EXPECT_EQ(xpath(*artifacts.mhl, "string(//hash[2]/xxhash64be)"), *input.records[1].computedHash);
}

TEST(MhlList, PathsXmlCannotCarryAreOmittedAndCounted) {
  TempDir temp;
  // XML 1.0 has no place for the first three control characters, and a parser turns a raw carriage
  // return into a line feed, which would name another file. The "form" literal is split because \x
  // takes in all hex digits that follow and would swallow the "fee" of "feed".
  ReportInput input = jobOver(temp, {{"good.MP4", 100, "md5"},
                                     {"bell\x07.MP4", 100, "md5"},
                                     {"escape\x1b.MP4", 100, "md5"},
                                     {"form\x0c"
                                      "feed.MP4",
                                      100, "md5"},
                                     {"return\r.MP4", 100, "md5"}});
  auto artifacts = ReportExporter::write(input, temp / "Reports");
  ASSERT_TRUE(artifacts.mhl);
  expectValid(*artifacts.mhl);
  EXPECT_EQ(xpath(*artifacts.mhl, "count(//hash)"), "1");
  EXPECT_EQ(writtenCount(artifacts.json, "mhlIncludedCount"), "1");
  EXPECT_EQ(writtenCount(artifacts.json, "mhlOmittedCount"), "4");
  EXPECT_EQ(writtenCount(artifacts.json, "contentVerifiedCount"), "5");  // only the list leaves them out

  // A source the header cannot hold: no list at all, rather than one no reader can open.
  input.source = "/Volumes/CARD\x01";
  artifacts = ReportExporter::write(input, temp / "Reports");
  EXPECT_FALSE(artifacts.mhl);
  // The identifier and folder are those of the first write, which did leave a list here, so this
  // also shows that an earlier verified.mhl does not outlive a write that produces none.
  EXPECT_FALSE(std::filesystem::exists(temp / "Reports" / input.id / "verified.mhl"));
  EXPECT_EQ(writtenCount(artifacts.json, "mhlIncludedCount"), "0");
}

TEST(MhlList, OnlyCompletedMd5AndXxh64RowsWithUnchangedCopiesQualify) {
  TempDir temp;
  ReportInput input = jobOver(
      temp,
      {{"kept.MP4", 100, "md5"}, {"resized.MP4", 100, "md5"}, {"deleted.MP4", 100, "md5"}, {"xx.MP4", 100, "xxh64"}});
  // This row and the next point at kept.MP4, which is unchanged, so the file gives no reason to
  // refuse them. If either qualified, "kept.MP4" would appear again among the names.
  input.records.push_back(ReportTests::row("/card/s.MP4", (temp / "dest" / "kept.MP4").string(), 100, "copied",
                                           "sha256", ReportTests::fakeHash(64, 1)));
  // Algorithm, hash and file are all in order here; the status alone has to keep the row out.
  input.records.push_back(ReportTests::row("/card/c.MP4", (temp / "dest" / "kept.MP4").string(), 100,
                                           "skipped-conflict", "md5", input.records[0].computedHash));
  // Leaves 5 bytes where the row records 100, so the copy no longer matches its row.
  TestSupport::writeFile(temp / "dest" / "resized.MP4", "short");
  std::filesystem::remove(temp / "dest" / "deleted.MP4");
  std::filesystem::create_directory(temp / "elsewhere");
  // Reduces the qualifying items to file names in the order they are returned, which the
  // comparisons below rely on.
  auto names = [&](const ReportInput& job) {
    std::vector<std::string> out;
    for (const auto& item : qualifyingMhlItems(job, {"u", "h"}))
      out.push_back(std::filesystem::path(item.record.destination).filename().string());
    return out;
  };
  EXPECT_EQ(names(input), (std::vector<std::string>{"kept.MP4", "xx.MP4"}));

  // The rows and files stay as they were, so an empty result comes from the status of the job
  // alone.
  input.status = "failed";
  EXPECT_TRUE(names(input).empty());

  // A link in place of the copy is not the copy.
  input.status = "completed";
  // A rename keeps content, size and modification time, so following the link would find a perfect
  // match. The row can be refused only by looking at the link itself.
  std::filesystem::rename(temp / "dest" / "xx.MP4", temp / "elsewhere" / "xx.MP4");
  std::filesystem::create_symlink(temp / "elsewhere" / "xx.MP4", temp / "dest" / "xx.MP4");
  EXPECT_EQ(names(input), (std::vector<std::string>{"kept.MP4"}));
}

TEST(MhlList, TextXmlCarries) {
  // The rows go in pairs around the limits: tab and line feed pass but a carriage return does not,
  // and the replacement character passes while the two code points after it do not. The nul case
  // gives its length, 4, because a string built from the bare literal would end before the nul.
  const std::pair<std::string, bool> cases[] = {
      {"/Volumes/A B/中文/clip.MP4", true},
      {"tab\tand line\nfeed", true},
      {"emoji \xF0\x9F\x8E\xAC", true},
      {"\xEF\xBF\xBD replacement character", true},
      {"return\r", false},
      {std::string("nul\0", 4), false},
      {"unit\x1f separator", false},
      {"\xEF\xBF\xBE non-character", false},
      {"\xEF\xBF\xBF non-character", false},
      {"\xff not UTF-8", false},
      {"\xED\xA0\x80 surrogate", false},
      {"\xC0\xAF overlong slash", false},
  };
  for (const auto& [text, carried] : cases) EXPECT_EQ(xmlCanCarry(text), carried) << text;
}

TEST(MhlList, Sha256AndBlake3JobsGetNoList) {
  // The second job is built in place by a lambda called at once; it differs from the first in the
  // algorithm of its rows and nothing else.
  for (const ReportInput& input : {ReportTests::completedJob(), [] {
                                     ReportInput blake = ReportTests::completedJob();
                                     for (auto& r : blake.records) r.algorithm = "blake3";
                                     return blake;
                                   }()}) {
    // A fresh folder for each round: both jobs have the same identifier, so their reports would
    // otherwise land in the same place and a list from one could be taken for the other's.
    TempDir temp;
    auto artifacts = ReportExporter::write(input, temp / "Reports");
    EXPECT_FALSE(artifacts.mhl);
    EXPECT_EQ(writtenCount(artifacts.json, "mhlIncludedCount"), "0");
  }
}
