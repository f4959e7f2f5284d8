/*
 * Checks the transfer log at two levels. Whole jobs go through the report exporter, and the log
 * file it leaves on disk is compared with a stored golden text; the quoting and the log without
 * rows are checked by calling their functions directly, with the exact text expected.
 */
#include <gtest/gtest.h>

#include "Golden.h"
#include "ReportFixtures.h"
#include "Reports/ReportExporter.h"
#include "TempDir.h"
#include "TransferLog.h"

using namespace Quillmere;
using TestSupport::TempDir;

TEST(TransferLog, JobsMatchGoldens) {
  const std::pair<const char*, ReportInput> jobs[] = {
      {"completed-transfer.log", ReportTests::completedJob()},
      {"failed-transfer.log", ReportTests::failedJob()},
      {"quick-transfer.log", ReportTests::quickJob()},
      {"dual-transfer.log", ReportTests::dualJob()},
  };
  for (const auto& [golden, input] : jobs) {
    // A new folder for each job keeps one job's report set out of the next one's.
    TempDir temp;
    auto artifacts = ReportExporter::write(input, temp / "Reports");
    EXPECT_TRUE(ReportTests::matchesGolden(golden, TestSupport::readFile(artifacts.log)));
  }
}

TEST(TransferLog, QuotedValuesStayOnOneLine) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain", "\"plain\""},
      {"a\\b", "\"a\\\\b\""},
      {"a\nb", "\"a\\nb\""},
      {"a\rb", "\"a\\rb\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      // The backslash is doubled first, so an escaped line feed cannot be confused with "\\n".
      {"\\n\n", "\"\\\\n\\n\""},
      {"", "\"\""},
  };
  for (const auto& [value, quoted] : cases) EXPECT_EQ(escapedLog(value), quoted) << value;
}

TEST(TransferLog, JobWithoutRowsHasThreeLines) {
  ReportInput input = ReportTests::completedJob();
  // Only the rows go; the status stays completed, so the end line still reports completion, with
  // completedRecords=0.
  input.records.clear();
  EXPECT_EQ(
      transferLog(input),
      "2025-03-01T08:30:00Z TASK_START id=\"6F1D2C3B-4A5E-4F60-8A7B-9C0D1E2F3A4B\" source=\"/Volumes/EOS_DIGITAL\"\n"
      "# 文件记录按引擎完成顺序；引擎未提供逐文件时间戳。\n"
      "2025-03-01T08:42:05Z TASK_END status=completed completedRecords=0 error=\"none\"\n");
}
