// One engine run of a job as the worker performs it, with the real engine and report writer on
// plain folders: what the report says of the job's scope.
#include <gtest/gtest.h>

#include <sstream>

#include "Model/DefaultEngineCalls.h"
#include "Runner/EngineRun.h"
#include "TempDir.h"

using namespace Quillmere;
using TestSupport::TempDir;

namespace {

// Eleven files: three RAW, two JPG, four videos, a sound and a sidecar.
void makeElevenFileCard(const std::filesystem::path& card) {
  // The seed sets both the size argument and the pattern argument, so no two files are alike: the
  // first gets 500 + 1 * 7 = 507, the eleventh 577.
  unsigned seed = 1;
  for (const char* name :
       {"DCIM/A001.CR3", "DCIM/A002.CR3", "DCIM/A003.ARW", "DCIM/A001.JPG", "DCIM/A002.JPG", "CLIP/C001.MP4",
        "CLIP/C002.MP4", "CLIP/C003.MOV", "CLIP/C004.MOV", "AUDIO/ZOOM0001.WAV", "CLIP/C001.XML"}) {
    TestSupport::writePatternFile(card / name, 500 + seed * 7, seed);
    ++seed;
  }
}

// The expectation records a failure but does not stop the test, so a run without a report returns
// an empty list here instead of dereferencing an empty optional; the callers' line checks then
// fail as well.
std::vector<std::string> writtenReportLines(const EngineRunOutcome& outcome) {
  EXPECT_TRUE(outcome.reportPath) << outcome.reportError.value_or("");
  std::vector<std::string> lines;
  if (!outcome.reportPath) return lines;
  // The outcome's path names one file of the report set; the text report is read from the same
  // folder.
  std::istringstream in(TestSupport::readFile(std::filesystem::path(*outcome.reportPath).parent_path() / "report.txt"));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The card must already exist under `temp`, and `temp` must outlive the reading of the report,
// since the outcome carries only its path. One destination means one copy per file, which the copy
// counts in the tests rely on.
EngineRunOutcome runScopeJob(const TempDir& temp, const std::optional<StorrowCore::ScanOptions>& filter) {
  EngineRunInput input;
  input.job.historyID = "3C1F7E2A-9B4D-4E6F-8A1B-2C3D4E5F6A7B";
  input.job.source = (temp / "card").string();
  input.job.targets = {(temp / "disk").string()};
  input.job.namespace_ = "job";
  input.job.configuration.source = temp / "card";
  input.job.configuration.destinations = {temp / "disk"};
  input.job.configuration.relativeFolder = "job";
  input.job.configuration.keepParents = true;
  input.job.configuration.filter = filter;
  input.reportsDirectory = temp / "Reports";
  std::filesystem::create_directories(temp / "disk");
  StorrowCore::CopyControl control;
  return runEngineJob(
      input, control, defaultEngineCalls(), [] { return std::chrono::steady_clock::now(); },
      [] { return std::chrono::system_clock::now(); }, [](const ProgressReading&) {});
}

// Compares whole lines, so a changed count, punctuation mark or suffix is a miss.
bool hasReportLine(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace

TEST(EngineRun, AFilteredJobsReportNamesTheFilterAndTheFilesItLeftOnTheCard) {
  TempDir temp;
  makeElevenFileCard(temp / "card");
  // Three RAW and two JPG files pass, giving 5 verified copies on one disk; the other 11 - 5 = 6
  // are the four videos, the sound and the sidecar.
  StorrowCore::ScanOptions rawAndJpg;
  rawAndJpg.categories = std::vector{StorrowCore::MediaCategory::raw, StorrowCore::MediaCategory::jpg};
  const auto lines = writtenReportLines(runScopeJob(temp, rawAndJpg));
  EXPECT_TRUE(hasReportLine(
      lines, "拷贝范围：按素材筛选（类别：RAW、JPG）；数据源中另有 6 个文件被筛选排除，未拷贝；分类存放：否"));
  EXPECT_TRUE(hasReportLine(lines, "内容校验通过副本：5 / 5"));
}

TEST(EngineRun, AJobWithoutAnActiveFilterKeepsTheWholeFolderScope) {
  StorrowCore::ScanOptions inactive;
  // Options that are present but select nothing must read in the report just like no options at
  // all.
  inactive.excludeVideoProxies = false;
  for (const auto& filter : {std::optional<StorrowCore::ScanOptions>(), std::optional(inactive)}) {
    // A fresh folder for each pass keeps the second run from meeting the first one's copies on the
    // disk.
    TempDir temp;
    makeElevenFileCard(temp / "card");
    const auto lines = writtenReportLines(runScopeJob(temp, filter));
    EXPECT_TRUE(hasReportLine(lines, "拷贝范围：完整目录（按引擎排除规则）；分类存放：否"));
    EXPECT_TRUE(hasReportLine(lines, "内容校验通过副本：11 / 11"));
  }
}

TEST(EngineRun, TheWindowSaysTheReportIsBeingSavedWhileItIsWritten) {
  TempDir temp;
  makeElevenFileCard(temp / "card");
  EngineRunInput input;
  input.job.historyID = "5D2E8F3B-0C4A-4B7E-9F1C-3D4E5F6A7B8C";
  input.job.configuration.source = temp / "card";
  input.job.configuration.destinations = {temp / "disk"};
  input.reportsDirectory = temp / "Reports";
  std::filesystem::create_directories(temp / "disk");
  EngineCalls engine = defaultEngineCalls();
  std::vector<ProgressReading> published;
  std::optional<ProgressReading> shownWhileWriting;
  // Copied before the member is replaced below; calling `engine.writeReport` from inside the
  // wrapper would call the wrapper again without end.
  const auto writeReport = engine.writeReport;
  engine.writeReport = [&](const ReportInput& report, const std::filesystem::path& folder) {
    // Takes the newest reading at the moment writing begins, before the real writer runs. If
    // nothing was published the optional stays empty, and the assertion after the run stops the
    // test before it is dereferenced.
    if (!published.empty()) shownWhileWriting = published.back();
    return writeReport(report, folder);
  };
  StorrowCore::CopyControl control;
  const auto outcome = runEngineJob(
      input, control, engine, [] { return std::chrono::steady_clock::now(); },
      [] { return std::chrono::system_clock::now(); },
      [&](const ProgressReading& reading) { published.push_back(reading); });
  ASSERT_TRUE(outcome.reportPath) << outcome.reportError.value_or("");
  ASSERT_TRUE(shownWhileWriting);
  EXPECT_EQ(shownWhileWriting->progress.phase, "正在保存报告与校验清单…");
  // Speed and remaining time become dashes while the report is written, but the file count and
  // overall share keep their final values, 11 and 1.0.
  EXPECT_EQ(shownWhileWriting->speed, "—");
  EXPECT_EQ(shownWhileWriting->eta, "—");
  EXPECT_EQ(shownWhileWriting->progress.completedFiles, 11);
  EXPECT_EQ(shownWhileWriting->overall, 1.0);
  // Once, and nothing after it: the engine's snapshots all came before.
  EXPECT_EQ(std::count_if(published.begin(), published.end(),
                          [](const ProgressReading& r) { return r.progress.phase == "正在保存报告与校验清单…"; }),
            1);
  EXPECT_EQ(published.back().progress.phase, "正在保存报告与校验清单…");
}
