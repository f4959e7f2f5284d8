/*
 * Checks the rules that decide what a report may claim, and the JSON form of its input. A row
 * counts as verified by its action, algorithm and hash; makeReportDocument adds the job's status
 * and the planned copies to reach its counts and its verdict on the scope. The JSON tests then
 * show that each fixture survives encoding and decoding, and that decoding rejects wrong input
 * instead of converting it.
 */
#include <gtest/gtest.h>

#include "ReportDocument.h"
#include "ReportFixtures.h"
#include "Reports/ReportJson.h"
#include "Reports/ReportTexts.h"

using namespace Quillmere;
using ReportTests::fakeHash;
using ReportTests::row;

namespace {

struct VerifiedCase {
  const char* name;
  ReportFileInput row;
  bool verified;
};

}  // namespace

// The action must match exactly, in lower case, while the algorithm and the digits may be in
// capitals. The hash needs the exact length for its algorithm, and neither "quick" nor an unknown
// algorithm is ever verified.
TEST(ReportFileInput, ContentVerifiedNeedsActionAndWellFormedHash) {
  std::string sha = fakeHash(64, 9);
  std::string upper = sha;
  // The cast to unsigned char is needed because std::toupper is undefined for negative values
  // other than EOF.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // sha.substr(1) leaves 63 digits. Putting a space or a g in front brings it back to 64, so in
  // those cases only the character is wrong and not the length.
  const VerifiedCase cases[] = {
      {"copied sha256", row("s", "d", 1, "copied", "sha256", sha), true},
      {"skipped sha256", row("s", "d", 1, "skipped", "sha256", sha), true},
      {"capital algorithm and digits", row("s", "d", 1, "copied", "SHA256", upper), true},
      {"md5 32 digits", row("s", "d", 1, "copied", "md5", fakeHash(32, 1)), true},
      {"xxh64 16 digits", row("s", "d", 1, "copied", "xxh64", fakeHash(16, 1)), true},
      {"blake3 64 digits", row("s", "d", 1, "copied", "blake3", fakeHash(64, 1)), true},
      {"conflict with a valid hash", row("s", "d", 1, "skipped-conflict", "sha256", sha), false},
      {"action in capitals", row("s", "d", 1, "Copied", "sha256", sha), false},
      {"no hash", row("s", "d", 1, "copied", "sha256", std::nullopt), false},
      {"63 digits", row("s", "d", 1, "copied", "sha256", sha.substr(1)), false},
      {"md5 length for sha256", row("s", "d", 1, "copied", "sha256", fakeHash(32, 1)), false},
      {"a space", row("s", "d", 1, "copied", "sha256", " " + sha.substr(1)), false},
      {"the letter g", row("s", "d", 1, "copied", "sha256", "g" + sha.substr(1)), false},
      {"quick", row("s", "d", 1, "copied", "quick", fakeHash(16, 1)), false},
      {"unknown algorithm", row("s", "d", 1, "copied", "sha1", fakeHash(40, 1)), false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.row.contentVerified(), c.verified) << c.name;
}

// All four rows, 3 copied and 1 skipped, are verified in the completed job. With 0 rows in the
// MHL, all 4 count as omitted.
TEST(ReportDocument, CountsRowsAndVerifiesOnlyCompletedJobs) {
  ReportInput completed = ReportTests::completedJob();
  ReportDocument document = makeReportDocument(completed, 0);
  EXPECT_EQ(document.copiedCount, 3);
  EXPECT_EQ(document.skippedCount, 1);
  EXPECT_EQ(document.conflictSkippedCount, 0);
  EXPECT_EQ(document.contentVerifiedCount, 4);
  EXPECT_EQ(document.uncompletedFileCopies, 0);
  EXPECT_TRUE(document.completedScopeVerified);
  EXPECT_EQ(document.mhlOmittedCount, 4);

  // "Completed" with a capital is among them because the status is compared exactly; any other
  // text verifies nothing.
  for (std::string status : {"failed", "cancelled", "Completed"}) {
    ReportInput other = completed;
    other.status = status;
    ReportDocument d = makeReportDocument(other, 0);
    EXPECT_EQ(d.contentVerifiedCount, 0) << status;
    EXPECT_FALSE(d.completedScopeVerified) << status;
    EXPECT_TRUE(verifiedRows(other).empty()) << status;
  }
}

// Uncompleted copies are the plan minus the rows, but not below 0: 12 planned and 10 rows leave 2
// and spoil the scope, while 10 planned and 12 rows leave 0. Without a plan the number is unknown
// and the rows alone decide.
TEST(ReportDocument, PlannedCopiesDecideScopeAndUncompletedCount) {
  struct Case {
    std::optional<std::int64_t> expected;
    std::size_t rows;
    std::optional<std::int64_t> uncompleted;
    bool scopeVerified;
  };
  const Case cases[] = {
      {10, 12, 0, true},
      {12, 10, 2, false},
      {std::nullopt, 4, std::nullopt, true},
      {0, 0, 0, false},  // a completed job with no rows proves nothing
  };
  for (const auto& c : cases) {
    ReportInput input = ReportTests::completedJob();
    input.records.clear();
    // Each row is a verified copy with its own source, so only the plan and the number of rows can
    // change the verdict.
    for (std::size_t i = 0; i < c.rows; ++i)
      input.records.push_back(
          row(std::string("s").append(std::to_string(i)), "d", 1, "copied", "sha256", fakeHash(64, 1)));
    input.expectedFileCopies = c.expected;
    ReportDocument document = makeReportDocument(input, 0);
    EXPECT_EQ(document.uncompletedFileCopies, c.uncompleted) << c.rows;
    EXPECT_EQ(document.completedScopeVerified, c.scopeVerified) << c.rows;
  }
}

TEST(ReportDocument, OneUnverifiedRowSpoilsTheScopeAndMhlCountsComplement) {
  ReportInput input = ReportTests::completedJob();
  input.records.push_back(row("s", "d", 1, "skipped-conflict", "quick", std::nullopt));
  // Without a plan, the conflict row is the only thing left that can spoil the scope.
  input.expectedFileCopies.reset();
  ReportDocument document = makeReportDocument(input, 2);
  EXPECT_EQ(document.conflictSkippedCount, 1);
  EXPECT_EQ(document.contentVerifiedCount, 4);
  EXPECT_FALSE(document.completedScopeVerified);
  EXPECT_EQ(document.mhlIncludedCount, 2);
  // Included and omitted add up to the rows: 2 of 5 are in the MHL, so 3 are not.
  EXPECT_EQ(document.mhlOmittedCount, 3);
}

// size() counts bytes, not characters, so an edit that alters the length by a single byte is
// noticed here.
TEST(ReportTexts, NotesHaveTheirStoredLength) {
  EXPECT_EQ(ReportTexts::checksumNote.size(), 376u);
  EXPECT_EQ(ReportTexts::mhlNote.size(), 232u);
}

// An optional field without a value is left out of the JSON, not written as null, in the input and
// in its rows.
TEST(ReportJson, InputRoundTripsAndLeavesAbsentFieldsOut) {
  for (const ReportInput& input :
       {ReportTests::completedJob(), ReportTests::failedJob(), ReportTests::quickJob(), ReportTests::dualJob()}) {
    StorrowCore::Json json = toJson(input);
    EXPECT_EQ(reportInputFromJson(json), input) << input.id;
    EXPECT_EQ(json.contains("error"), input.error.has_value());
    EXPECT_EQ(json.contains("expectedFileCopies"), input.expectedFileCopies.has_value());
    EXPECT_EQ(json["startedAt"], StorrowCore::iso8601(input.startedAt));
    for (const auto& row : json["records"]) {
      for (const auto& [key, value] : row.items()) EXPECT_FALSE(value.is_null()) << key;
    }
  }
}

// A missing key, a null in a required field or a value of the wrong type must throw
// JsonDecodeError. Nothing is converted: "5242880" is not taken as a number and 6.5 is not
// rounded.
TEST(ReportJson, DecodingIsStrict) {
  const StorrowCore::Json good = toJson(ReportTests::failedJob());
  // Both helpers change a copy, so each case has exactly one defect and the good document stays
  // intact for the next.
  auto without = [&](const char* key) {
    StorrowCore::Json copy = good;
    copy.erase(key);
    return copy;
  };
  auto with = [&](const char* key, StorrowCore::Json value) {
    StorrowCore::Json copy = good;
    copy[key] = std::move(value);
    return copy;
  };
  StorrowCore::Json badRow = good;
  badRow["records"][0]["bytes"] = "5242880";
  StorrowCore::Json rowWithoutAlgorithm = good;
  // The second row is damaged here, so decoding has to check more than the first.
  rowWithoutAlgorithm["records"][1].erase("algorithm");
  const std::pair<const char*, StorrowCore::Json> cases[] = {
      {"no id", without("id")},
      {"no records", without("records")},
      {"no status", without("status")},
      {"null verification", with("verification", nullptr)},
      {"date as seconds", with("startedAt", 762510600.0)},
      {"date text not ISO", with("finishedAt", "2025-03-02 14:06:02")},
      {"flag as text", with("mediaOnly", "false")},
      {"fractional count", with("expectedFileCopies", 6.5)},
      {"records not an array", with("records", StorrowCore::Json::object())},
      {"row bytes as text", badRow},
      {"row without algorithm", rowWithoutAlgorithm},
  };
  for (const auto& [name, json] : cases) EXPECT_THROW(reportInputFromJson(json), StorrowCore::JsonDecodeError) << name;

  // Null is accepted for optional fields and means absent, although the encoder itself leaves such
  // fields out.
  StorrowCore::Json nulls = good;
  nulls["error"] = nullptr;
  nulls["records"][0]["computedHash"] = nullptr;
  ReportInput decoded = reportInputFromJson(nulls);
  EXPECT_FALSE(decoded.error);
  EXPECT_FALSE(decoded.records[0].computedHash);
}
