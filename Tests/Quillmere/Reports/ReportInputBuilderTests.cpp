/*
 * Checks how a run and its copy records become the input of a report; no report file is written.
 * Apart from the single-row test, each test starts from baseRun(), sets a CopyReport or a
 * RunFailure as the ending and calls makeReportInput. The ending decides the status, the dates and
 * which list of records is read. That result then serves as the yardstick for two other ways in:
 * an input lent from the run's own records, and records that the caller kept and hands over.
 */
#include <gtest/gtest.h>

#include "ReportFixtures.h"
#include "Reports/ReportInputBuilder.h"
#include "StorrowCore/StorrowError.h"

using namespace Quillmere;
using ReportTests::fakeHash;
using ReportTests::utc;
using StorrowCore::CopyAction;
using StorrowCore::CopyRecord;
using StorrowCore::StorrowError;
using StorrowCore::VerificationMode;

namespace {

// Fills only what each row needs. The checksum, its algorithm, the SHA-256 text and the read
// source stay at their defaults, so a test sets just the fields it is about. The fixed 2048 bytes
// are what the row test expects to get back.
CopyRecord record(std::string source, std::string destination, CopyAction action, VerificationMode verification) {
  CopyRecord r;
  r.source = std::move(source);
  r.destination = std::move(destination);
  r.bytes = 2048;
  r.action = action;
  r.verification = verification;
  return r;
}

// A run with all but its ending and its delivered records, which the tests add. The planned count
// of 8 matches no list of records used here, so a builder that counted rows instead of passing the
// plan on would be noticed.
ReportRun baseRun() {
  ReportRun run;
  run.historyID = "9E8D7C6B-5A49-4837-A625-14F3E2D1C0B9";
  run.source = "/Volumes/CARD";
  run.targets = {"/Volumes/A", "/Volumes/B"};
  run.relativeFolder = "2025.03.05/CARD";
  run.configuration.source = "/Volumes/CARD";
  run.configuration.destinations = {"/Volumes/A", "/Volumes/B"};
  // Differs from the run's own folder on purpose: the success test expects "2025.03.05/CARD" and
  // fails if the builder reads the configuration's text.
  run.configuration.relativeFolder = "ignored: the job's folder name is used";
  // The two flags have opposite values, so a builder that swapped them would fail the success
  // test.
  run.configuration.mediaOnly = true;
  run.configuration.categorize = false;
  run.configuration.verify = VerificationMode::blake3;
  run.workerStart = utc("2025-03-05T10:00:00Z");
  run.expectedFileCopies = 8;
  return run;
}

}  // namespace

// The hash is the checksum if there is one, else the SHA-256 text, else nothing. The algorithm
// follows checksumAlgorithm when that is set, even if the verification mode names another.
TEST(ReportInputBuilder, RowTakesChecksumFirstThenSha256) {
  // Both hashes are present, with different lengths and seeds, so the expected 16 digits can come
  // only from the checksum and not from the 64 digits of the SHA-256 text.
  CopyRecord withChecksum = record("s", "d", CopyAction::copied, VerificationMode::xxh64);
  withChecksum.checksum = fakeHash(16, 1);
  withChecksum.checksumAlgorithm = VerificationMode::xxh64;
  withChecksum.sha256 = fakeHash(64, 2);
  withChecksum.readSource = "/Volumes/A/d";
  CopyRecord skipped = record("s", "d", CopyAction::skipped, VerificationMode::sha256);
  skipped.sha256 = fakeHash(64, 3);
  CopyRecord conflict = record("s", "d", CopyAction::skippedConflict, VerificationMode::quick);
  // Verified as MD5 but marked BLAKE3, with no hash at all: the row must say "blake3" and leave
  // the hash absent.
  CopyRecord algorithmOnly = record("s", "d", CopyAction::copied, VerificationMode::md5);
  algorithmOnly.checksumAlgorithm = VerificationMode::blake3;

  struct Case {
    const char* name;
    CopyRecord record;
    std::string action;
    std::string algorithm;
    std::optional<std::string> hash;
  };
  const Case cases[] = {
      {"checksum and its algorithm", withChecksum, "copied", "xxh64", fakeHash(16, 1)},
      {"sha256 of a skipped file", skipped, "skipped", "sha256", fakeHash(64, 3)},
      {"conflict without hash", conflict, "skipped-conflict", "quick", std::nullopt},
      {"algorithm without checksum", algorithmOnly, "copied", "blake3", std::nullopt},
  };
  for (const auto& c : cases) {
    ReportFileInput row = reportFileInput(c.record);
    EXPECT_EQ(row.algorithm, c.algorithm) << c.name;
    EXPECT_EQ(row.computedHash, c.hash) << c.name;
    EXPECT_EQ(row.source, c.record.source);
    EXPECT_EQ(row.destination, c.record.destination);
    EXPECT_EQ(row.bytes, 2048);
    EXPECT_EQ(row.action, c.action) << c.name;
    // Only the first case sets a read source, so this checks both that it is passed on and that
    // none is made up for the others.
    EXPECT_EQ(row.readSource, c.record.readSource);
  }
}

// Wherever the builder could pick from two places, the values differ: one delivered record against
// two in the report, another identifier, and a start one second after workerStart. The checks
// therefore show that dates and records come from the report, and the identifier from the run.
TEST(ReportInputBuilder, SuccessTakesTheEnginesReport) {
  ReportRun run = baseRun();
  run.deliveredRecords = {record("delivered", "d", CopyAction::copied, VerificationMode::blake3)};
  StorrowCore::CopyReport report;
  report.id = "report-id-not-used";
  report.startedAt = utc("2025-03-05T10:00:01Z");
  report.finishedAt = utc("2025-03-05T10:20:00Z");
  report.records = {record("a", "/Volumes/A/a", CopyAction::copied, VerificationMode::blake3),
                    record("a", "/Volumes/B/a", CopyAction::copied, VerificationMode::blake3)};
  run.ending = report;

  ReportInput input = makeReportInput(run);
  EXPECT_EQ(input.id, run.historyID);
  EXPECT_EQ(input.startedAt, report.startedAt);
  EXPECT_EQ(input.finishedAt, report.finishedAt);
  EXPECT_EQ(input.source, "/Volumes/CARD");
  EXPECT_EQ(input.destinations, run.targets);
  EXPECT_EQ(input.relativeFolder, "2025.03.05/CARD");
  EXPECT_TRUE(input.mediaOnly);
  EXPECT_FALSE(input.categorize);
  EXPECT_EQ(input.verification, "blake3");
  ASSERT_EQ(input.records.size(), 2u);
  // The second row is checked because the first would not show a lost or reordered destination.
  EXPECT_EQ(input.records[1].destination, "/Volumes/B/a");
  EXPECT_EQ(input.status, "completed");
  EXPECT_FALSE(input.error);
  // Still 8 with only two rows: the plan is carried over, not derived from the records.
  EXPECT_EQ(input.expectedFileCopies, 8);
}

// A failure brings only its end time, so the start is the run's workerStart, and the rows are
// those delivered before it. The status follows the kind of error, and the error text is carried
// over as it is.
TEST(ReportInputBuilder, FailureAndCancelTakeTheDeliveredRecords) {
  struct Case {
    const char* name;
    std::function<RunFailure()> failure;
    std::string status;
    std::string error;
  };
  // The lambdas below hold this by reference, so it has to outlive the loop that calls them.
  const auto failedAt = utc("2025-03-05T10:03:30Z");
  const Case cases[] = {
      {"cancel", [&] { return RunFailure::fromError(StorrowError::cancelled(), failedAt); }, "cancelled",
       "任务已取消；已完成文件保留，重新导入会复核，未完成临时文件已清理。"},
      {"engine error", [&] { return RunFailure::fromError(StorrowError::changed("/Volumes/CARD"), failedAt); },
       "failed", "设备或源文件在任务中发生变化：/Volumes/CARD"},
      // An io error carrying the cancel text is still a failure: the case decides, not the text.
      {"cancel text in an io error",
       [&] { return RunFailure::fromError(StorrowError::io(StorrowError::cancelled().errorDescription()), failedAt); },
       "failed", StorrowError::cancelled().errorDescription()},
      {"other exception",
       [&] { return RunFailure::fromError(std::runtime_error("/x：No space left on device"), failedAt); }, "failed",
       "/x：No space left on device"},
  };
  for (const auto& c : cases) {
    ReportRun run = baseRun();
    run.deliveredRecords = {record("a", "/Volumes/A/a", CopyAction::copied, VerificationMode::blake3)};
    // An unknown plan must stay absent; it may not turn into 0 or into 1, the number of delivered
    // records.
    run.expectedFileCopies.reset();
    run.ending = c.failure();
    ReportInput input = makeReportInput(run);
    EXPECT_EQ(input.status, c.status) << c.name;
    EXPECT_EQ(input.error, c.error) << c.name;
    EXPECT_EQ(input.startedAt, run.workerStart) << c.name;
    EXPECT_EQ(input.finishedAt, failedAt) << c.name;
    ASSERT_EQ(input.records.size(), 1u) << c.name;
    EXPECT_EQ(input.records[0].source, "a");
    EXPECT_FALSE(input.expectedFileCopies);
  }
}

// A borrowed input is the copied one, its records hold no second copy of their texts meanwhile,
// and they are what they were once it ends.
TEST(ReportInputBuilder, ALentInputIsTheCopiedOneAndGivesTheRecordsBack) {
  // The four records cover the ways a hash can be held: the same text in two fields, two different
  // hashes, SHA-256 alone, and none. Each has to come back complete after lending.
  CopyRecord sha256 = record("/Volumes/CARD/a", "/Volumes/A/a", CopyAction::copied, VerificationMode::sha256);
  sha256.sha256 = fakeHash(64, 1);
  // A row has one place for a hash, yet both fields must hold this text again afterwards.
  sha256.checksum = sha256.sha256;
  sha256.checksumAlgorithm = VerificationMode::sha256;
  CopyRecord xxh64 = record("/Volumes/CARD/b", "/Volumes/B/b", CopyAction::copied, VerificationMode::xxh64);
  xxh64.checksum = fakeHash(16, 2);
  xxh64.checksumAlgorithm = VerificationMode::xxh64;
  // The row shows the checksum, so this second hash does not appear in the input but must still be
  // in the record at the end.
  xxh64.sha256 = fakeHash(64, 3);
  xxh64.readSource = "/Volumes/A/b";
  CopyRecord skipped = record("/Volumes/CARD/c", "/Volumes/A/c", CopyAction::skipped, VerificationMode::sha256);
  skipped.sha256 = fakeHash(64, 4);
  CopyRecord conflict = record("/Volumes/CARD/d", "/Volumes/A/d", CopyAction::skippedConflict, VerificationMode::quick);
  const std::vector<CopyRecord> records{sha256, xxh64, skipped, conflict};

  StorrowCore::CopyReport report;
  report.records = records;
  struct Case {
    const char* name;
    std::variant<StorrowCore::CopyReport, RunFailure> ending;
  };
  const Case cases[] = {
      {"engine's report", report},
      {"delivered before a failure", RunFailure{utc("2025-03-05T10:03:30Z"), false, "x"}},
  };
  for (const auto& c : cases) {
    ReportRun run = baseRun();
    run.ending = c.ending;
    // A RunFailure has no list of records, so they go where makeReportInput looks after a failure.
    if (std::holds_alternative<RunFailure>(c.ending)) run.deliveredRecords = records;
    // Has to be built before lending starts: while the lent input lives, the records' texts are
    // empty and a copy made from them would be too.
    const ReportInput copied = makeReportInput(run);
    // Returns a reference to the run's own list. A copy would hide what the checks look for, that
    // the texts leave these records and later return to them.
    const auto recordsOfRun = [&]() -> const std::vector<CopyRecord>& {
      if (const auto* engineReport = std::get_if<StorrowCore::CopyReport>(&run.ending)) return engineReport->records;
      return run.deliveredRecords;
    };
    {
      // The enclosing block ends the loan. The comparison after it relies on the destructor having
      // put the texts back.
      const LentReportInput lent(run);
      EXPECT_EQ(lent.input(), copied) << c.name;
      // An empty source shows that the text was moved into the input and not duplicated.
      for (const auto& lentRecord : recordsOfRun()) EXPECT_TRUE(lentRecord.source.empty()) << c.name;
    }
    EXPECT_EQ(recordsOfRun(), records) << c.name;
  }
}

// A caller that kept the records itself (the engine's report left them out) gets the input it
// would have got from the records in the report or from those delivered before a failure.
TEST(ReportInputBuilder, RecordsKeptByTheCallerMakeTheSameInput) {
  CopyRecord first = record("/Volumes/CARD/a", "/Volumes/A/a", CopyAction::copied, VerificationMode::sha256);
  first.sha256 = fakeHash(64, 1);
  first.checksum = first.sha256;
  first.checksumAlgorithm = VerificationMode::sha256;
  CopyRecord second = first;  // the same file's next destination
  second.destination = "/Volumes/B/a";
  CopyRecord relayed = record("/Volumes/CARD/b", "/Volumes/B/b", CopyAction::copied, VerificationMode::xxh64);
  relayed.checksum = fakeHash(16, 2);
  relayed.checksumAlgorithm = VerificationMode::xxh64;
  relayed.readSource = "/Volumes/A/b";
  // The path holds a multi-byte character, so the kept records must give back texts byte for byte,
  // not only plain ASCII.
  CopyRecord conflict =
      record("/Volumes/CARD/卡/c", "/Volumes/A/c", CopyAction::skippedConflict, VerificationMode::quick);
  const std::vector<CopyRecord> records{first, second, relayed, conflict};

  StorrowCore::CopyReport withRecords;
  withRecords.startedAt = utc("2025-03-05T10:00:01Z");
  withRecords.finishedAt = utc("2025-03-05T10:20:00Z");
  withRecords.records = records;
  // Copied from the full report and then emptied, so both have the same dates and the records are
  // the only difference.
  StorrowCore::CopyReport withoutRecords = withRecords;
  withoutRecords.records.clear();
  const RunFailure failure{utc("2025-03-05T10:03:30Z"), false, "x"};
  struct KeptCase {
    const char* name;
    std::variant<StorrowCore::CopyReport, RunFailure> fromTheRun;  // records in the report or delivered
    std::variant<StorrowCore::CopyReport, RunFailure> keptByTheCaller;
  };
  // The failure is the same on both sides because it holds no records. There the difference lies
  // in the run: one gets deliveredRecords, the other leaves them empty and passes the kept ones.
  const KeptCase cases[] = {{"success", withRecords, withoutRecords}, {"failure", failure, failure}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReportRun run = baseRun();
    run.ending = c.fromTheRun;
    if (std::holds_alternative<RunFailure>(c.fromTheRun)) run.deliveredRecords = records;
    const ReportInput expected = makeReportInput(run);

    ReportRun without = baseRun();
    without.ending = c.keptByTheCaller;
    StorrowCore::DeliveredRecords kept;
    for (const CopyRecord& r : records) kept.add(r);
    // The run itself holds no records here, so each row in the result must come from the kept
    // ones, in the order they were added.
    EXPECT_EQ(makeReportInput(without, std::move(kept)), expected);
    // Reading it after the move is deliberate: the builder is expected to have emptied it.
    EXPECT_EQ(kept.size(), 0u);
  }
}

// A filter that is present but excludes nothing must be reported like no filter, or an unfiltered
// copy would look partial. An active one is passed on with its count: categories with 6 files left
// out give {categories, 6}, and an unknown count stays unknown instead of becoming 0.
TEST(ReportInputBuilder, OnlyAnActiveFilterNarrowsTheReportedScope) {
  StorrowCore::ScanOptions inactive;  // what the settings give when no filter is chosen
  // Written out because true here would make the filter active by itself, as the proxies case
  // shows.
  inactive.excludeVideoProxies = false;
  StorrowCore::ScanOptions categories;
  categories.categories = std::vector{StorrowCore::MediaCategory::raw};
  StorrowCore::ScanOptions proxies;
  proxies.excludeVideoProxies = true;
  struct Case {
    const char* name;
    std::optional<StorrowCore::ScanOptions> filter;
    std::optional<std::int64_t> leftOut;
    std::optional<ReportScopeFilter> scope;
  };
  const Case cases[] = {
      {"no filter", std::nullopt, std::nullopt, std::nullopt},
      {"inactive filter", inactive, std::nullopt, std::nullopt},
      {"categories", categories, 6, ReportScopeFilter{categories, 6}},
      {"categories, not counted", categories, std::nullopt, ReportScopeFilter{categories, std::nullopt}},
      {"video proxies left out", proxies, 1, ReportScopeFilter{proxies, 1}},
  };
  for (const auto& c : cases) {
    ReportRun run = baseRun();
    run.configuration.filter = c.filter;
    run.filteredOutFiles = c.leftOut;
    run.ending = RunFailure{utc("2025-03-05T10:03:30Z"), false, "x"};
    EXPECT_EQ(makeReportInput(run).scopeFilter, c.scope) << c.name;
  }
}
