/*
 * Builds small copy reports in memory and checks the verdicts drawn from them: how far a copy has
 * come, how many files were copied or skipped, whether the run counts as verified, and whether the
 * source may be removed. No file is touched, since two helpers make records with fixed paths and a
 * chosen action. The cases vary the actions, the verification mode or the selection settings, and
 * compare the answer with the expected one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StorrowCore/CopyTypes.h"

using namespace StorrowCore;

namespace {

TEST(CopyProgress, Fraction) {
  struct Case {
    std::int64_t processed, total;
    double fraction;
  };
  // A total of zero or less gives 0 instead of a division. The upper end is capped, 11 of 10
  // giving 1, but a negative count passes through: -5 of 10 is -0.5.
  const Case cases[] = {{0, 0, 0},   {5, 0, 0},   {5, -3, 0},     {0, 10, 0},     {5, 10, 0.5},
                        {10, 10, 1}, {11, 10, 1}, {-5, 10, -0.5}, {1, 3, 1.0 / 3}};
  for (const auto& c : cases) {
    CopyProgress progress;
    progress.processedBytes = c.processed;
    progress.totalBytes = c.total;
    EXPECT_DOUBLE_EQ(progress.fraction(), c.fraction) << c.processed << "/" << c.total;
  }
}

CopyRecord record(CopyAction action) {
  CopyRecord r;
  r.source = "/card/a";
  r.destination = "/backup/a";
  r.action = action;
  return r;
}

CopyReport report(VerificationMode mode, const std::vector<CopyAction>& actions) {
  CopyReport r;
  r.configuration.verify = mode;
  for (auto action : actions) r.records.push_back(record(action));
  return r;
}

constexpr auto copied = CopyAction::copied;
constexpr auto skipped = CopyAction::skipped;
constexpr auto conflict = CopyAction::skippedConflict;

TEST(CopyReport, Counts) {
  // A conflict falls in neither count, so these four records give 2 copied and 1 skipped.
  CopyReport r = report(VerificationMode::sha256, {copied, skipped, conflict, copied});
  EXPECT_EQ(r.copiedCount(), 2);
  EXPECT_EQ(r.skippedCount(), 1);
}

TEST(CopyReport, SelectedScopeVerified) {
  struct Case {
    const char* name;
    CopyReport report;
    bool verified;
  };
  // A status other than completed cannot be held; a stored one fails to decode (CopyJsonTests).
  std::vector<CopyAction> manyCopied(20, copied);
  // At index 10 of 21 the conflict would be missed by a check of the first or last record alone.
  manyCopied.insert(manyCopied.begin() + 10, conflict);
  const Case cases[] = {
      {"copied and skipped", report(VerificationMode::sha256, {copied, skipped, copied}), true},
      {"only skipped", report(VerificationMode::blake3, {skipped}), true},
      {"every hash mode", report(VerificationMode::xxh64, {copied}), true},
      {"no records", report(VerificationMode::sha256, {}), false},
      {"quick", report(VerificationMode::quick, {copied}), false},
      {"one conflict among many", report(VerificationMode::md5, manyCopied), false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.report.selectedScopeVerified(), c.verified) << c.name;
}

TEST(CopyReport, SafeToRemove) {
  struct Case {
    const char* name;
    CopyReport report;
    bool safe;
  };
  CopyReport wholeFolder = report(VerificationMode::sha256, {copied, skipped});
  CopyReport mediaOnly = wholeFolder;
  mediaOnly.configuration.mediaOnly = true;
  CopyReport emptyFilter = wholeFolder;
  // emplace() makes the optional filter present with nothing switched on; presence by itself must
  // not count as a narrowed selection.
  emptyFilter.configuration.filter.emplace().excludeVideoProxies = false;
  CopyReport activeFilter = wholeFolder;
  activeFilter.configuration.filter.emplace().extensions = std::vector<std::string>{"mp4"};
  CopyReport quick = report(VerificationMode::quick, {copied});
  const Case cases[] = {
      {"whole folder, verified", wholeFolder, true},
      {"filter present, nothing set", emptyFilter, true},
      {"media only", mediaOnly, false},
      {"active filter", activeFilter, false},
      {"not verified", quick, false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.report.safeToRemove(), c.safe) << c.name;
}

}  // namespace
