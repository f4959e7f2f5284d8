// A card file may name itself with line feeds, line or paragraph separators or bidirectional
// controls. Copied by the engine and reported like any other, its name must not add lines to
// report.txt, report.pdf or transfer.log that pose as the job's counters or as a verdict row of
// a file that was never there, nor read backwards.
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
// may wrap there), by `escape`, the written-out form of the break before it.
bool everyOccurrenceFollowsEscape(const std::string& text, std::string_view needle, std::string_view escape) {
  for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) {
    auto before = text.find_last_not_of(" \n", at == 0 ? 0 : at - 1);
    if (at == 0 || before == std::string::npos || before + 1 < escape.size() ||
        text.compare(before + 1 - escape.size(), escape.size(), escape) != 0)
      return false;
  }
  return true;
}

// The characters that end a line for a text viewer or for the PDF's typesetter, and how the
// report writes each out.
struct LineBreak {
  const char* name;
  std::string character;
  std::string escaped;
};
const LineBreak kLineBreaks[] = {
    {"line feed", "\n", "\\n"},
    {"line separator", "\xE2\x80\xA8", "\\u2028"},
    {"paragraph separator", "\xE2\x80\xA9", "\\u2029"},
    {"next line", "\xC2\x85", "\\u0085"},
};

struct CopiedJob {
  ReportArtifacts artifacts;
  std::filesystem::path card;
  std::filesystem::path copy;
};

// Copies one real card file named `fileName` through the engine (MD5, so that the MHL list is
// written too), and writes the job's report set the way the job runner does.
CopiedJob copyCardFile(const TempDir& temp, const std::string& fileName) {
  CopiedJob job;
  job.card = temp / "card";
  TestSupport::writePatternFile(job.card / fileName, 1000);
  std::filesystem::create_directories(temp / "disk");

  StorrowCore::CopyConfiguration configuration;
  configuration.source = job.card;
  configuration.destinations = {temp / "disk"};
  configuration.relativeFolder = "job";
  configuration.verify = StorrowCore::VerificationMode::md5;
  ReportRun run = reportRunOf(configuration, "9A6C0E55-3B1D-4F0A-9E7C-2D4B6A8C0E1F", std::chrono::system_clock::now());
  StorrowCore::CopyControl control;
  auto report = StorrowCore::StorrowEngine::run(
      configuration, control, [&](const StorrowCore::CopyRecord& record) { run.deliveredRecords.push_back(record); },
      [&](const StorrowCore::CopyProgress& progress) { run.expectedFileCopies = progress.totalFiles; });
  run.ending = report;
  job.artifacts = ReportExporter::write(makeReportInput(run), temp / "Reports");
  job.copy = temp / "disk" / "job" / fileName;
  return job;
}

// A card file whose name carries a forged counter line and a forged verdict row, each after
// the given break.
std::string forgingName(const LineBreak& lineBreak) {
  const std::string& b = lineBreak.character;
  return "C0001" + b + std::string(kForgedCounter) + b + std::string(kForgedVerdictRow) + b + ".MP4";
}

// The one <file> of verified.mhl, as an XML reader gets it back.
std::string mhlFileName(const std::filesystem::path& mhl) {
  auto result = runCommand({"xmllint", "--xpath", "string(//hash/file)", mhl.string()});
  EXPECT_EQ(result.exitCode, 0) << result.output;
  if (result.output.ends_with('\n')) result.output.pop_back();  // xmllint ends its output with one
  return result.output;
}

}  // namespace

TEST(ReportEscaping, LineBreaksInACardFileNameCannotForgeTextReportLines) {
  for (const auto& lineBreak : kLineBreaks) {
    SCOPED_TRACE(lineBreak.name);
    TempDir temp;
    const auto job = copyCardFile(temp, forgingName(lineBreak));
    ASSERT_TRUE(std::filesystem::exists(job.copy));
    const std::string text = TestSupport::readFile(job.artifacts.txt);
    const auto lines = splitLines(text);

    int counters = 0, verdictRows = 0;
    for (const auto& line : lines) {
      EXPECT_NE(line, kForgedVerdictRow);
      EXPECT_FALSE(line.starts_with(kForgedCounter)) << line;
      if (line.starts_with("内容校验通过副本：")) ++counters;
      if (line.ends_with(kVerdict)) ++verdictRows;
    }
    EXPECT_EQ(counters, 1);
    EXPECT_EQ(verdictRows, 1);  // the one real file
    const std::string& e = lineBreak.escaped;
    const std::string escapedName =
        "C0001" + e + std::string(kForgedCounter) + e + std::string(kForgedVerdictRow) + e + ".MP4";
    const std::string sourceLine = "源：" + job.card.string() + "/" + escapedName;
    EXPECT_NE(std::find(lines.begin(), lines.end(), sourceLine), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "内容校验通过副本：1 / 1"), lines.end());

    // transfer.log: start, comment, the one FILE line, end; the name written out in it.
    const std::string log = TestSupport::readFile(job.artifacts.log);
    EXPECT_EQ(splitLines(log).size(), 4u) << log;
    EXPECT_NE(log.find(escapedName), std::string::npos) << log;
    if (lineBreak.character != "\n") {
      EXPECT_EQ(text.find(lineBreak.character), std::string::npos);
      EXPECT_EQ(log.find(lineBreak.character), std::string::npos);
      // The list writes the separator as a reference, which reads back as the name itself.
      ASSERT_TRUE(job.artifacts.mhl);
      EXPECT_EQ(TestSupport::readFile(*job.artifacts.mhl).find(lineBreak.character), std::string::npos);
      EXPECT_EQ(mhlFileName(*job.artifacts.mhl), job.copy.string());
    }
  }
}

TEST(ReportEscaping, LineBreaksInACardFileNameCannotForgePdfReportLines) {
  for (const auto& lineBreak : kLineBreaks) {
    SCOPED_TRACE(lineBreak.name);
    TempDir temp;
    const auto job = copyCardFile(temp, forgingName(lineBreak));
    auto text = runCommand({"pdftotext", "-raw", job.artifacts.pdf.string(), "-"});
    ASSERT_EQ(text.exitCode, 0) << text.output;

    // The forged texts are there (the name is shown in full), but only behind the written-out
    // break inside the path, never as lines of their own.
    EXPECT_NE(text.output.find(kForgedCounter), std::string::npos);
    EXPECT_TRUE(everyOccurrenceFollowsEscape(text.output, kForgedCounter, lineBreak.escaped)) << text.output;
    EXPECT_TRUE(everyOccurrenceFollowsEscape(text.output, kForgedVerdictRow, lineBreak.escaped)) << text.output;
    EXPECT_NE(text.output.find("内容校验通过副本：1 / 1"), std::string::npos) << text.output;
    for (const auto& line : splitLines(text.output)) {
      EXPECT_FALSE(line.starts_with(kForgedCounter)) << line;
      EXPECT_FALSE(line.starts_with(kForgedVerdictRow)) << line;
    }
  }
}

// U+202E before "gpj.MOV" would make it read "VOM.jpg": every bidirectional control is shown written out, in the
// text and PDF report and in transfer.log, and kept as a reference in the MHL list.
TEST(ReportEscaping, BidirectionalControlsInACardFileNameAreShownNotApplied) {
  const std::pair<std::string, std::string> controls[] = {
      {"\xE2\x80\xAA", "\\u202A"}, {"\xE2\x80\xAB", "\\u202B"}, {"\xE2\x80\xAC", "\\u202C"},
      {"\xE2\x80\xAD", "\\u202D"}, {"\xE2\x80\xAE", "\\u202E"}, {"\xE2\x81\xA6", "\\u2066"},
      {"\xE2\x81\xA7", "\\u2067"}, {"\xE2\x81\xA8", "\\u2068"}, {"\xE2\x81\xA9", "\\u2069"},
  };
  for (const auto& [control, escaped] : controls) {
    SCOPED_TRACE(escaped);
    TempDir temp;
    const auto job = copyCardFile(temp, control + "gpj.MOV");
    const std::string shownName = escaped + "gpj.MOV";
    const std::string text = TestSupport::readFile(job.artifacts.txt);
    const std::string log = TestSupport::readFile(job.artifacts.log);
    EXPECT_NE(text.find("源：" + job.card.string() + "/" + shownName + "\n"), std::string::npos) << text;
    EXPECT_NE(log.find(shownName), std::string::npos) << log;
    EXPECT_EQ(text.find(control), std::string::npos);
    EXPECT_EQ(log.find(control), std::string::npos);

    auto pdf = runCommand({"pdftotext", "-raw", job.artifacts.pdf.string(), "-"});
    ASSERT_EQ(pdf.exitCode, 0) << pdf.output;
    EXPECT_NE(pdf.output.find(shownName), std::string::npos) << pdf.output;
    EXPECT_EQ(pdf.output.find(control), std::string::npos) << pdf.output;

    ASSERT_TRUE(job.artifacts.mhl);
    EXPECT_EQ(TestSupport::readFile(*job.artifacts.mhl).find(control), std::string::npos);
    EXPECT_EQ(mhlFileName(*job.artifacts.mhl), job.copy.string());
  }
}
