// A card file may name itself with line feeds. Copied by the engine and reported like any
// other, its name must not add lines to report.txt or report.pdf that pose as the job's
// counters or as a verdict row of a file that was never there.
#include <gtest/gtest.h>

#include <sstream>

#include "CommandRunner.h"
#include "Reports/ReportExporter.h"
#include "Reports/ReportInputBuilder.h"
#include "StorrowCore/StorrowEngine.h"
#include "TempDir.h"

using namespace Quillmere;
using ReportTests::runCommand;
using TestSupport::TempDir;

namespace {

constexpr std::string_view kForgedCounter = "内容校验通过副本：999 / 999";
constexpr std::string_view kForgedVerdictRow = "2. copied · 999 bytes · 最终源 / 目标内容核对一致";
constexpr std::string_view kVerdict = "最终源 / 目标内容核对一致";

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Every place where `needle` occurs in `text` is preceded, apart from white space (a PDF line
// may wrap there), by the two characters "\n" of an escaped line feed.
bool everyOccurrenceFollowsEscapedLineFeed(const std::string& text, std::string_view needle) {
  for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) {
    auto before = text.find_last_not_of(" \n", at == 0 ? 0 : at - 1);
    if (at == 0 || before == std::string::npos || before < 1 || text.compare(before - 1, 2, "\\n") != 0) return false;
  }
  return true;
}

struct CopiedJob {
  ReportArtifacts artifacts;
  std::string fileName;
};

// Copies one real card file whose name carries a forged counter line and a forged verdict row
// through the engine, and writes the job's report set the way the job runner does.
CopiedJob copyForgingCard(const TempDir& temp) {
  CopiedJob job;
  job.fileName = "C0001\n" + std::string(kForgedCounter) + "\n" + std::string(kForgedVerdictRow) + "\n.MP4";
  TestSupport::writePatternFile(temp / "card" / job.fileName, 1000);
  std::filesystem::create_directories(temp / "disk");

  StorrowCore::CopyConfiguration configuration;
  configuration.source = temp / "card";
  configuration.destinations = {temp / "disk"};
  configuration.relativeFolder = "job";
  ReportRun run;
  run.historyID = "9A6C0E55-3B1D-4F0A-9E7C-2D4B6A8C0E1F";
  run.source = configuration.source.string();
  run.targets = {configuration.destinations[0].string()};
  run.relativeFolder = configuration.relativeFolder;
  run.configuration = configuration;
  run.workerStart = std::chrono::system_clock::now();
  StorrowCore::CopyControl control;
  auto report = StorrowCore::StorrowEngine::run(
      configuration, control, [&](const StorrowCore::CopyRecord& record) { run.deliveredRecords.push_back(record); },
      [&](const StorrowCore::CopyProgress& progress) { run.expectedFileCopies = progress.totalFiles; });
  run.ending = report;
  job.artifacts = ReportExporter::write(makeReportInput(run), temp / "Reports");
  return job;
}

}  // namespace

TEST(ReportEscaping, LineFeedsInACardFileNameCannotForgeTextReportLines) {
  TempDir temp;
  const auto job = copyForgingCard(temp);
  ASSERT_TRUE(std::filesystem::exists(temp / "disk" / "job" / job.fileName));
  const auto lines = splitLines(TestSupport::readFile(job.artifacts.txt));

  int counters = 0, verdictRows = 0;
  for (const auto& line : lines) {
    EXPECT_NE(line, kForgedVerdictRow);
    EXPECT_FALSE(line.starts_with(kForgedCounter)) << line;
    if (line.starts_with("内容校验通过副本：")) ++counters;
    if (line.ends_with(kVerdict)) ++verdictRows;
  }
  EXPECT_EQ(counters, 1);
  EXPECT_EQ(verdictRows, 1);  // the one real file
  const std::string escapedName =
      "C0001\\n" + std::string(kForgedCounter) + "\\n" + std::string(kForgedVerdictRow) + "\\n.MP4";
  const std::string sourceLine = "源：" + (temp / "card").string() + "/" + escapedName;
  EXPECT_NE(std::find(lines.begin(), lines.end(), sourceLine), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "内容校验通过副本：1 / 1"), lines.end());
}

TEST(ReportEscaping, LineFeedsInACardFileNameCannotForgePdfReportLines) {
  TempDir temp;
  const auto job = copyForgingCard(temp);
  auto text = runCommand({"pdftotext", "-raw", job.artifacts.pdf.string(), "-"});
  ASSERT_EQ(text.exitCode, 0) << text.output;

  // The forged texts are there (the name is shown in full), but only behind an escaped line
  // feed inside the path, never as lines of their own.
  EXPECT_NE(text.output.find(kForgedCounter), std::string::npos);
  EXPECT_TRUE(everyOccurrenceFollowsEscapedLineFeed(text.output, kForgedCounter)) << text.output;
  EXPECT_TRUE(everyOccurrenceFollowsEscapedLineFeed(text.output, kForgedVerdictRow)) << text.output;
  EXPECT_NE(text.output.find("内容校验通过副本：1 / 1"), std::string::npos) << text.output;
  for (const auto& line : splitLines(text.output)) {
    EXPECT_FALSE(line.starts_with(kForgedCounter)) << line;
    EXPECT_FALSE(line.starts_with(kForgedVerdictRow)) << line;
  }
}
