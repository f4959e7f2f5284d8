/*
 * Checks the plain text report. Whole files written by the exporter are compared with goldens, one
 * for each fixture job. The other tests change a fixture, build its lines in memory through
 * linesOf and look for complete lines, so a changed character in a wording fails them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Golden.h"
#include "ReportDocument.h"
#include "ReportFixtures.h"
#include "ReportLines.h"
#include "Reports/ReportExporter.h"
#include "Reports/ReportTexts.h"
#include "TempDir.h"

using namespace Quillmere;
using TestSupport::TempDir;

namespace {

// The counts come from a document made from the same input, since reportLines takes them
// ready-made. They are filled in by position, so their order here has to match the fields of
// ReportLineCounts.
std::vector<std::string> linesOf(const ReportInput& input) {
  ReportDocument d = makeReportDocument(input, 0);
  return reportLines(input, ReportLineCounts{d.copiedCount, d.skippedCount, d.conflictSkippedCount,
                                             d.contentVerifiedCount, d.uncompletedFileCopies, 0});
}

// Compares whole lines; a line that merely contains the text does not count.
bool hasLine(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace

TEST(ReportText, JobsMatchGoldens) {
  const std::pair<const char*, ReportInput> jobs[] = {
      {"completed-report.txt", ReportTests::completedJob()},
      {"failed-report.txt", ReportTests::failedJob()},
      {"quick-report.txt", ReportTests::quickJob()},
      {"dual-report.txt", ReportTests::dualJob()},
  };
  // A fresh folder for each job, so no job writes into what another left behind.
  for (const auto& [golden, input] : jobs) {
    TempDir temp;
    auto artifacts = ReportExporter::write(input, temp / "Reports");
    EXPECT_TRUE(ReportTests::matchesGolden(golden, TestSupport::readFile(artifacts.txt)));
  }
}

// An empty job still gets a full report. Without a plan the number of uncompleted copies is
// unknown, which must not be printed as 0.
TEST(ReportText, JobWithoutDestinationsOrRows) {
  ReportInput input = ReportTests::completedJob();
  input.destinations.clear();
  input.records.clear();
  input.expectedFileCopies.reset();
  auto lines = linesOf(input);
  EXPECT_TRUE(std::none_of(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("目标 "); }));
  EXPECT_TRUE(hasLine(lines, "内容校验通过副本：0 / 0"));
  EXPECT_TRUE(hasLine(lines, "预计文件副本：未提供；未完成副本：未知"));
  EXPECT_FALSE(hasLine(lines, std::string(ReportTexts::relayHeading)));
  EXPECT_EQ(lines.back(), "报告结束 · 6F1D2C3B-4A5E-4F60-8A7B-9C0D1E2F3A4B · 共 0 条文件副本记录");
  // 16 summary lines (no destination, no error), the gap, the heading and the end line.
  EXPECT_EQ(lines.size(), 16u + 3u);
  // The heading of the file list stays even when no row follows it, directly above the end line.
  EXPECT_EQ(lines[lines.size() - 2], ReportTexts::fileDetails);
}

// From 08:30:00 to 08:42:05 is 12 * 60 + 5 = 725.0 seconds. A finish one minute before the start
// gives 0.0 instead of -60.0. The value is rounded, not cut: 0.96 becomes 1.0.
TEST(ReportText, DurationIsOneDecimalAndNeverNegative) {
  struct Case {
    const char* start;
    const char* finish;
    const char* line;
  };
  const Case cases[] = {
      {"2025-03-01T08:30:00Z", "2025-03-01T08:42:05Z", "用时：725.0 秒"},
      {"2025-03-01T08:30:00Z", "2025-03-01T08:29:00Z", "用时：0.0 秒"},
      {"2025-03-01T08:30:00.000Z", "2025-03-01T08:30:00.240Z", "用时：0.2 秒"},
      {"2025-03-01T08:30:00Z", "2025-03-01T08:30:00.96Z", "用时：1.0 秒"},
  };
  for (const auto& c : cases) {
    ReportInput input = ReportTests::completedJob();
    input.startedAt = ReportTests::utc(c.start);
    input.finishedAt = ReportTests::utc(c.finish);
    // The duration is found by position, as the sixth line, so a new line above it in the summary
    // means changing this index.
    EXPECT_EQ(linesOf(input)[5], c.line);
  }
}

// The same three rows are judged twice. While the job is failed, its two hashed copies count for
// nothing, 0 / 3; once it is completed they count, 2 / 3, and the conflict still does not.
TEST(ReportText, VerdictsFollowTheJobsStatus) {
  ReportInput input = ReportTests::failedJob();
  auto lines = linesOf(input);
  EXPECT_TRUE(hasLine(lines, "1. copied · 5242880 bytes · 曾完成逐文件校验；最终一致性未确认"));
  EXPECT_TRUE(hasLine(lines, "2. skipped-conflict · 4194304 bytes · 未确认内容一致"));
  EXPECT_TRUE(hasLine(lines, "QUICK：无内容哈希"));
  EXPECT_TRUE(hasLine(lines, "内容校验通过副本：0 / 3"));
  EXPECT_TRUE(hasLine(lines, "错误：设备或源文件在任务中发生变化：/Volumes/CARD/DCIM/100CANON/IMG_0003.JPG"));

  input.status = "completed";
  // Cleared along with the status, because the last check demands that no error line is left.
  input.error.reset();
  lines = linesOf(input);
  EXPECT_TRUE(hasLine(lines, "1. copied · 5242880 bytes · 最终源 / 目标内容核对一致"));
  EXPECT_TRUE(hasLine(lines, "内容校验通过副本：2 / 3"));
  EXPECT_TRUE(std::none_of(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("错误："); }));
}

TEST(ReportText, AFilteredScopeNamesItsFilterAndWhatItLeftOnTheCard) {
  using StorrowCore::MediaCategory;
  StorrowCore::ScanOptions categories;
  categories.categories = std::vector{MediaCategory::raw, MediaCategory::jpg};
  StorrowCore::ScanOptions everything;
  everything.categories = std::vector{MediaCategory::video};
  // The line feed must come out as a backslash and an n, or it would split the scope line in two.
  everything.extensions = std::vector<std::string>{"mp4", "m\nov"};
  everything.modifiedAfter = ReportTests::utc("2025-03-01T00:00:00Z");
  everything.modifiedBefore = ReportTests::utc("2025-03-02T23:59:59Z");
  everything.excludeVideoProxies = true;
  StorrowCore::ScanOptions nothingAccepted;
  // A list that is present but empty accepts no extension and is printed as such; a filter without
  // a list does not mention extensions.
  nothingAccepted.extensions = std::vector<std::string>{};
  StorrowCore::ScanOptions from;
  from.modifiedAfter = ReportTests::utc("2025-03-01T00:00:00Z");
  StorrowCore::ScanOptions until;
  until.modifiedBefore = ReportTests::utc("2025-03-02T00:00:00Z");
  struct Case {
    StorrowCore::ScanOptions filter;
    std::optional<std::int64_t> leftOut;
    bool mediaOnly;
    bool categorize;
    const char* line;
  };
  // The cases keep a count of 0 apart from an unknown one: the first is printed as 0 files, the
  // second has its own wording. A date limit on one side only also has its own wording for each
  // side.
  const Case cases[] = {
      {categories, 6, false, false,
       "拷贝范围：按素材筛选（类别：RAW、JPG）；数据源中另有 6 个文件被筛选排除，未拷贝；分类存放：否"},
      {everything, 0, true, true,
       "拷贝范围：仅媒体及选定伴随文件，按素材筛选（类别：视频，扩展名：mp4、m\\nov，"
       "修改日期：2025-03-01T00:00:00Z 至 2025-03-02T23:59:59Z，不含视频代理）"
       "；数据源中另有 0 个文件被筛选排除，未拷贝；分类存放：是"},
      {nothingAccepted, std::nullopt, false, false,
       "拷贝范围：按素材筛选（扩展名：无）；被筛选排除的文件数未知；分类存放：否"},
      {from, 2, false, false,
       "拷贝范围：按素材筛选（修改日期：不早于 2025-03-01T00:00:00Z）；数据源中另有 2 "
       "个文件被筛选排除，未拷贝；分类存放：否"},
      {until, 3, false, false,
       "拷贝范围：按素材筛选（修改日期：不晚于 2025-03-02T00:00:00Z）；数据源中另有 3 "
       "个文件被筛选排除，未拷贝；分类存放：否"},
  };
  for (const auto& c : cases) {
    ReportInput input = ReportTests::completedJob();
    input.mediaOnly = c.mediaOnly;
    input.categorize = c.categorize;
    input.scopeFilter = ReportScopeFilter{c.filter, c.leftOut};
    const auto lines = linesOf(input);
    EXPECT_TRUE(hasLine(lines, c.line)) << c.line;
    // A filtered report must not claim the whole folder as well, on this line or any other.
    EXPECT_TRUE(std::none_of(lines.begin(), lines.end(), [](const std::string& l) {
      return l.find(ReportTexts::scopeWholeFolder) != std::string::npos;
    }));
  }
}
