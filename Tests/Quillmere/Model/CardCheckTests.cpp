// Recognising already-copied cards: a model over a real card folder and real report.json
// files of the report writer, with the card listed as a mounted volume and a fixed clock.
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include "CardFixture.h"
#include "Model/CardCheckCache.h"
#include "ScanGate.h"
#include "StorrowCore/ContentHasher.h"

using namespace Quillmere;
using ModelTesting::CardFixture;
using ModelTesting::drain;

namespace {

// Runs the model's card check against a real folder and compares the match it publishes for that
// card. A test records a job, which writes a report and a history entry, then changes the card,
// the report or the entry, builds a model and lets the check finish. Since the model copies
// nothing from an earlier one, what carries over between two models is the state folder with its
// cache file. In the expected values the first flag means the whole card was covered, the second
// that samples were enough. The count of engine checksums tells a full re-hash from a sampled
// match.
constexpr CardCopyMatch kFullWholeCard{true, false};
constexpr CardCopyMatch kSampledWholeCard{true, true};
constexpr CardCopyMatch kFullScope{false, false};

// Runs the change and then puts back the access and modification times to the nanosecond. The card
// signature includes the modification time, so without this any rewrite would show through the
// date and the sampled bytes would not be what is tested.
void keepDate(const std::filesystem::path& file, const std::function<void()>& change) {
  struct stat before {};
  ASSERT_EQ(::stat(file.c_str(), &before), 0);
  change();
  timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

// XOR with a non-zero value always yields a different byte, and the size stays the same. The whole
// file is rewritten, so its modification time moves unless the call is wrapped in keepDate. The
// offset must lie inside the file.
void overwriteByte(const std::filesystem::path& file, std::size_t offset) {
  auto content = TestSupport::readFile(file);
  content[offset] = static_cast<char>(content[offset] ^ 0x5A);
  TestSupport::writeFile(file, content);
}

// Two media files and one text file: a whole-card job covers three files, a media-only job two.
// The checksum counts expected below follow from this.
struct CardCheck : ::testing::Test {
  CardFixture f;
  void SetUp() override {
    f.addFile("DCIM/100CANON/IMG_0001.CR3", 100000, 1);
    f.addFile("DCIM/100CANON/IMG_0002.JPG", 5000, 2);
    f.addFile("MISC/notes.txt", 40, 3);
  }
};

// The fixture hashes files for the report by calling the engine directly, past the counter, so the
// counter sees the model's own calls only. It stays at 3 through the second model, which shows
// that no file was hashed again.
TEST_F(CardCheck, MatchesByFullRehashFirstAndBySampleAfterwards) {
  auto entry = f.record(f.job());
  {
    auto model = f.model();
    CardFixture::check(*model);
    EXPECT_EQ(f.result(*model), kFullWholeCard);
    EXPECT_EQ(*f.counter.checksums, 3);
  }
  // The full check left its record: the report's digest and the card's signature.
  auto cache = readCardCheckCache(f.cacheFile());
  ASSERT_TRUE(cache);
  // The digest is taken over the raw bytes of the report file, so any rewrite with other bytes
  // makes the cached record stale.
  auto reportHash = StorrowCore::makeContentHasher(StorrowCore::VerificationMode::sha256);
  reportHash->update(TestSupport::readFile(*entry.reportPath));
  EXPECT_EQ(cache->reportDigest, reportHash->finalizeBytes());
  EXPECT_EQ(cache->sourceSignature.size(), 32u);

  // After a restart the unchanged card is recognised from the samples, without re-hashing.
  auto model = f.model();
  CardFixture::check(*model);
  EXPECT_EQ(f.result(*model), kSampledWholeCard);
  EXPECT_EQ(*f.counter.checksums, 3);
}

// The age is measured from when the job finished. The fixture dates the history entry five minutes
// earlier, at the start, so in the row of exactly 30 days (2,592,000 s) the entry itself is
// 2,592,300 s old and still has to match.
TEST_F(CardCheck, LooksBackThirtyDaysToTheSecond) {
  struct Case {
    std::chrono::seconds age;
    bool matches;
  };
  for (auto c : std::vector<Case>{{std::chrono::seconds(29 * 86400), true},
                                  {std::chrono::seconds(2'592'000), true},  // exactly at the cutoff
                                  {std::chrono::seconds(2'592'001), false},
                                  {std::chrono::seconds(31 * 86400), false}}) {
    // Without this the younger job of the previous row would stay in the history and could match
    // in place of the one under test.
    f.history.clear();
    auto job = f.job();
    job.finishedAt = f.now - c.age;
    f.record(job);
    auto model = f.model();
    CardFixture::check(*model);
    EXPECT_EQ(f.result(*model).has_value(), c.matches) << c.age.count();
  }
}

TEST_F(CardCheck, AMediaOnlyJobMatchesInItsOwnScope) {
  auto job = f.job();
  job.mediaOnly = true;  // notes.txt was not copied
  auto entry = f.record(job);
  // Guards the setup: if the scan also took notes.txt, the scope result below would prove nothing.
  ASSERT_EQ(entry.count, 2);
  auto model = f.model();
  CardFixture::check(*model);
  EXPECT_EQ(f.result(*model), kFullScope);
  EXPECT_EQ(*f.counter.checksums, 2);

  // Without the job's configuration its scope is unknown.
  f.history[0].configuration.reset();
  auto without = f.model();
  CardFixture::check(*without);
  EXPECT_FALSE(f.result(*without));
}

// The job must be recorded before the new file is added, because the fixture builds the report
// from what is on the card at that moment. The report then lists three files while the card holds
// four.
TEST_F(CardCheck, AFileAddedAfterTheCopyLeavesOnlyAScopeThatExcludesIt) {
  auto whole = f.job();
  f.record(whole);
  f.addFile("DCIM/100CANON/IMG_0003.JPG", 700, 4);
  {
    auto model = f.model();
    CardFixture::check(*model);
    EXPECT_FALSE(f.result(*model));
  }

  // A job that took only the raw files still stands for its scope.
  std::filesystem::remove(f.card / "DCIM/100CANON/IMG_0003.JPG");
  f.history.clear();
  auto raw = f.job();
  raw.mediaOnly = true;
  // The filter is an empty optional by default and needs a value before its extensions can be set.
  raw.filter = StorrowCore::ScanOptions{};
  raw.filter->extensions = std::vector<std::string>{"cr3"};
  f.record(raw);
  f.addFile("DCIM/100CANON/IMG_0003.JPG", 700, 4);
  auto model = f.model();
  CardFixture::check(*model);
  EXPECT_EQ(f.result(*model), kFullScope);
}

// Each row changes a fresh copy of one recorded entry. The first row matches and leaves a cache
// record behind, so the later refusals hold even though the card and report are known from it.
TEST_F(CardCheck, OnlyCompletedEntriesOfThisVolumeAreCandidates) {
  struct Case {
    const char* what;
    std::function<void(HistoryEntry&, std::vector<QueueJob>&)> change;
    bool matches;
  };
  const std::vector<Case> cases{
      {"as recorded", [](HistoryEntry&, std::vector<QueueJob>&) {}, true},
      {"completed with skips", [](HistoryEntry& e, std::vector<QueueJob>&) { e.status = "完成（有跳过）"; }, false},
      {"failed", [](HistoryEntry& e, std::vector<QueueJob>&) { e.status = "失败"; }, false},
      {"no files", [](HistoryEntry& e, std::vector<QueueJob>&) { e.count = 0; }, false},
      {"no report", [](HistoryEntry& e, std::vector<QueueJob>&) { e.reportPath.reset(); }, false},
      {"another volume", [](HistoryEntry& e, std::vector<QueueJob>&) { e.sourceVolumeUUID = "9999-0000"; }, false},
      {"volume known from its queue job",
       [](HistoryEntry& e, std::vector<QueueJob>& queue) {
         // The queue job is tied to the entry by its history ID and supplies the volume UUID that
         // the entry lacks.
         QueueJob job;
         job.historyID = e.id;
         job.sourceVolumeUUID = e.sourceVolumeUUID;
         e.sourceVolumeUUID.reset();
         queue.push_back(job);
       },
       true},
      {"queue job without a volume",
       [](HistoryEntry& e, std::vector<QueueJob>& queue) {
         QueueJob job;
         job.historyID = e.id;
         e.sourceVolumeUUID.reset();
         queue.push_back(job);
       },
       false},
  };
  auto recorded = f.record(f.job());
  for (const auto& c : cases) {
    auto entry = recorded;
    std::vector<QueueJob> queue;
    c.change(entry, queue);
    f.history = {entry};
    auto model = f.model();
    model->setQueue(queue);
    CardFixture::check(*model);
    EXPECT_EQ(f.result(*model).has_value(), c.matches) << c.what;
  }
}

// The changes act on the job before its report is written; an edit runs last, on the finished
// rows. In the row whose source is the DCIM folder, the fixture still lists the card's files
// relative to that source, so names, sizes and hashes would agree and the source's place on the
// card is what rules it out.
TEST_F(CardCheck, ReadsTheReportTheWayTheJobWroteIt) {
  struct Case {
    const char* what;
    std::function<void(CardFixture::Job&)> change;
    bool matches;
  };
  const std::vector<Case> cases{
      {"hashes in upper case", [](CardFixture::Job& j) { j.upperCaseHashes = true; }, true},
      {"two destinations: every file counted once", [](CardFixture::Job& j) { j.destinations = 2; }, true},
      {"verified with XXH64", [](CardFixture::Job& j) { j.mode = StorrowCore::VerificationMode::xxh64; }, true},
      {"copied under another name beside it", [this](CardFixture::Job& j) { j.source = f.media / "CARD 1"; }, true},
      {"a folder on the card was the source", [this](CardFixture::Job& j) { j.source = f.card / "DCIM"; }, false},
      {"not a completed job",
       [](CardFixture::Job& j) { j.edit = [](ReportInput& input) { input.status = "cancelled"; }; }, false},
      {"a size that differs",
       [](CardFixture::Job& j) { j.edit = [](ReportInput& input) { input.records[0].bytes += 1; }; }, false},
      {"a hash that differs",
       [](CardFixture::Job& j) {
         // Sixty-four zeros have the length of a SHA-256 in hex, so the value is what disagrees,
         // not its form.
         j.edit = [](ReportInput& input) { input.records[1].computedHash = std::string(64, '0'); };
       },
       false},
  };
  for (const auto& c : cases) {
    f.history.clear();
    auto job = f.job();
    c.change(job);
    f.record(job);
    auto model = f.model();
    CardFixture::check(*model);
    EXPECT_EQ(f.result(*model).has_value(), c.matches) << c.what;
    // Drops the record a matching row left, so that the next row is decided from its own report.
    std::filesystem::remove_all(f.h.state() / "CardCheckCache");
  }
}

// Entries go in at the front of the history, so the job recorded last is the first candidate. Its
// false hash must not end the search: the job from 48 hours ago still describes the card.
TEST_F(CardCheck, TriesTheOlderReportWhenTheNewerOnesHashesDisagree) {
  auto older = f.job();
  older.finishedAt = f.now - std::chrono::hours(48);
  f.record(older);
  auto newer = f.job();
  newer.id = "8C1D2F3A-0000-4000-8000-000000000002";
  newer.edit = [](ReportInput& input) { input.records[0].computedHash = std::string(64, 'f'); };
  f.record(newer);
  auto model = f.model();
  CardFixture::check(*model);
  EXPECT_EQ(f.result(*model), kFullWholeCard);
}

// For 100,000 bytes the 4,096-byte samples start at 0, (100000 - 4096) / 2 = 47952 and 100000 -
// 4096 = 95904. Offset 20000 falls between the first two; offset 48000 falls inside the second,
// which ends at 52047.
TEST_F(CardCheck, TheQuickCheckSeesSamplesSizesAndDatesOnly) {
  f.record(f.job());
  auto large = f.card / "DCIM/100CANON/IMG_0001.CR3";  // samples at 0, 47952 and 95904
  {
    auto model = f.model();
    CardFixture::check(*model);
    ASSERT_EQ(f.result(*model), kFullWholeCard);
  }
  // A change between the samples, with size and date kept, goes unseen by design.
  keepDate(large, [&] { overwriteByte(large, 20000); });
  {
    auto model = f.model();
    CardFixture::check(*model);
    EXPECT_EQ(f.result(*model), kSampledWholeCard);
  }
  // Inside a sample: the signature differs, so the full check decides, and the hashes differ.
  keepDate(large, [&] { overwriteByte(large, 48000); });
  // The file has differed from the report since the first change; the altered sample is what makes
  // the model hash it and notice.
  auto model = f.model();
  CardFixture::check(*model);
  EXPECT_FALSE(f.result(*model));
}

TEST_F(CardCheck, ARewrittenReportIsCheckedInFullAgain) {
  auto entry = f.record(f.job());
  {
    auto model = f.model();
    CardFixture::check(*model);
  }
  auto first = readCardCheckCache(f.cacheFile());
  ASSERT_TRUE(first);
  // Same job, written again with one more destination: other bytes, other digest.
  f.history.clear();
  auto job = f.job();
  job.destinations = 2;
  f.record(job);
  auto model = f.model();
  CardFixture::check(*model);
  EXPECT_EQ(f.result(*model), kFullWholeCard);
  // Three files in each of two full checks. The second report has two rows per file, yet each file
  // is hashed once; hashing by row would give 3 + 6 = 9.
  EXPECT_EQ(*f.counter.checksums, 6);
  auto second = readCardCheckCache(f.cacheFile());
  ASSERT_TRUE(second);
  EXPECT_NE(second->reportDigest, first->reportDigest);
  // The card was not touched, so the new digest alone is what forced the full check.
  EXPECT_EQ(second->sourceSignature, first->sourceSignature);
}

TEST_F(CardCheck, AnEmptyCardNeverMatches) {
  f.record(f.job());
  // The folder is emptied after recording, so the report still lists three files, and it is
  // created again so that the mounted path exists.
  std::filesystem::remove_all(f.card);
  std::filesystem::create_directories(f.card);
  auto model = f.model();
  CardFixture::check(*model);
  EXPECT_FALSE(f.result(*model));
}

TEST_F(CardCheck, FinishedChecksAreRepeatedOnlyWhenForced) {
  f.record(f.job());
  auto model = f.model();
  CardFixture::check(*model);
  ASSERT_EQ(f.result(*model), kFullWholeCard);
  // Copied into a plain number, since the counter itself keeps rising with later scans.
  int scans = *f.counter.scans;

  CardFixture::check(*model, false);  // another volume came or went
  EXPECT_EQ(*f.counter.scans, scans);
  EXPECT_EQ(f.result(*model), kFullWholeCard);

  // Attached after the first check, so it counts the forced refresh alone: one signal when the
  // result is dropped and one when it returns.
  QSignalSpy changes(model.get(), &StorrowModel::cardCopyMatchesChanged);
  // Called directly instead of through the fixture's check, which would drain at once and hide the
  // moment without a result.
  model->refreshVolumes(true);
  // A forced refresh drops the result at once; it comes back when the new check ends.
  EXPECT_FALSE(f.result(*model));
  drain(*model);
  // The first check left its cache record, so the repeated one is settled by samples.
  EXPECT_EQ(f.result(*model), kSampledWholeCard);
  EXPECT_GT(*f.counter.scans, scans);
  EXPECT_EQ(changes.count(), 2);
}

// The history entry would fit this folder, but with the volume unmounted it is a source by hand
// only. The whole map is tested, so a result under another key would fail too.
TEST_F(CardCheck, AddedFoldersAreNeverChecked) {
  f.record(f.job());
  f.unmount();
  auto model = f.model();
  model->addSource(f.card);
  drain(*model);
  CardFixture::check(*model);
  EXPECT_TRUE(model->cardCopyMatches().empty());
}

TEST_F(CardCheck, AnUnmountDuringTheCheckWithdrawsIt) {
  f.record(f.job());
  // The gate has to wrap the engine before the model is built from it. It then holds the scan, so
  // the unmount surely falls in the middle of a check.
  ModelTesting::ScanGate gate(f.h.engine);
  auto model = f.model();
  model->refreshVolumes(true);
  gate.waitForHeldScans(1);
  f.unmount();
  model->refreshVolumes(false);
  gate.open();
  drain(*model);
  EXPECT_FALSE(f.result(*model));
  // One call means that the second refresh started no other scan; it also makes the index in the
  // next line valid.
  ASSERT_EQ(gate.calls().size(), 1u);
  EXPECT_TRUE(gate.calls()[0].cancelledWhenReleased);
  // The cancelled check stopped before hashing a file.
  EXPECT_EQ(*f.counter.checksums, 0);
}

// The new card has the same path and name but another UUID, while the history entry keeps the
// first one. No refresh has told the model, so the finished check must itself notice the swap
// before it publishes.
TEST_F(CardCheck, AnotherCardUnderTheSameNameInheritsNothing) {
  f.record(f.job());
  ModelTesting::ScanGate gate(f.h.engine);
  auto model = f.model();
  QSignalSpy changes(model.get(), &StorrowModel::cardCopyMatchesChanged);
  model->refreshVolumes(true);
  gate.waitForHeldScans(1);
  // Swapped while the check runs, before any refresh noticed.
  f.mount("0000-AAAA");
  gate.open();
  drain(*model);
  EXPECT_FALSE(f.result(*model));
  // No signal at all: a result was not even published briefly and then withdrawn.
  EXPECT_EQ(changes.count(), 0);
  // The next refresh sees the other card, which has no history: its old check goes.
  CardFixture::check(*model, false);
  EXPECT_FALSE(f.result(*model));
}

TEST_F(CardCheck, AReportReachedThroughALinkIsNotRead) {
  auto entry = f.record(f.job());
  auto link = f.h.temp / "report-link.json";
  std::filesystem::create_symlink(*entry.reportPath, link);
  // The link leads to a report that would match, so being a link is the only reason to refuse it.
  // The stored history is changed here, because the returned entry is a copy.
  f.history[0].reportPath = link.string();
  auto model = f.model();
  CardFixture::check(*model);
  EXPECT_FALSE(f.result(*model));
}

TEST_F(CardCheck, AVolumeUUIDThatIsNoFileNameStillMatchesWithoutACache) {
  f.uuid = "../../settings";
  // The fixture already mounted the card under its default UUID, so it is listed again; the job
  // recorded next takes the new UUID as well.
  f.mount();
  f.record(f.job());
  // Both rounds expect a full match. Had the first left a cache record, the second would be a
  // sampled one.
  for (auto expected : {kFullWholeCard, kFullWholeCard}) {
    auto model = f.model();
    CardFixture::check(*model);
    EXPECT_EQ(f.result(*model), expected);
  }
  EXPECT_FALSE(std::filesystem::exists(f.h.state() / "CardCheckCache"));
  EXPECT_FALSE(std::filesystem::exists(f.h.temp / "settings.json"));
}

}  // namespace
