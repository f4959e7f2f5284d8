#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>

#include "CommandRunner.h"
#include "FileSizeLimit.h"
#include "ReportFixtures.h"
#include "ReportPdf.h"
#include "Reports/ReportErrors.h"
#include "Reports/ReportExporter.h"
#include "Reports/ReportTexts.h"
#include "TempDir.h"

using namespace Quillmere;
using ReportTests::runCommand;
using TestSupport::TempDir;

namespace {

std::string pdfInfo(const std::filesystem::path& pdf) {
  auto result = runCommand({"pdfinfo", pdf.string()});
  EXPECT_EQ(result.exitCode, 0) << result.output;
  return result.output;
}

int pageCount(const std::filesystem::path& pdf) {
  std::smatch match;
  std::string info = pdfInfo(pdf);
  if (!std::regex_search(info, match, std::regex("Pages:\\s+(\\d+)"))) return -1;
  return std::stoi(match[1]);
}

std::string pageText(const std::filesystem::path& pdf, int page) {
  // -raw keeps the text in drawing order with its spaces; the other modes drop the spaces
  // between Chinese characters and digits ("第2页").
  auto result =
      runCommand({"pdftotext", "-f", std::to_string(page), "-l", std::to_string(page), "-raw", pdf.string(), "-"});
  EXPECT_EQ(result.exitCode, 0) << result.output;
  return result.output;
}

// The title and `bodyLines` short numbered body lines ("line 1", "line 2", ...).
std::vector<std::string> numberedLines(int bodyLines) {
  std::vector<std::string> lines{"Fennoway 拷贝报告"};
  for (int i = 1; i <= bodyLines; ++i) lines.push_back("line " + std::to_string(i));
  return lines;
}

bool containsWord(const std::string& text, const std::string& word) {
  return std::regex_search(text, std::regex("(^|\\s)" + word + "(\\s|$)"));
}

}  // namespace

TEST(ReportPdf, TwoPageReportCarriesTitleFontsFootersAndA4) {
  TempDir temp;
  ReportInput input = ReportTests::completedJob();
  // 40 rows of five lines each cannot fit on one page.
  for (int i = 0; i < 10; ++i)
    for (const auto& r : ReportTests::completedJob().records) input.records.push_back(r);
  auto pdf = ReportExporter::write(input, temp / "Reports").pdf;

  const std::string info = pdfInfo(pdf);
  EXPECT_TRUE(std::regex_search(info, std::regex("(^|\n)Title:\\s+Fennoway 拷贝报告\n"))) << info;
  EXPECT_TRUE(std::regex_search(info, std::regex("(^|\n)Page size:\\s+595 x 842 pts \\(A4\\)\n"))) << info;
  const int pages = pageCount(pdf);
  EXPECT_GE(pages, 2);

  const std::string first = pageText(pdf, 1);
  EXPECT_NE(first.find("Fennoway 拷贝报告"), std::string::npos);
  EXPECT_NE(first.find("任务编号：6F1D2C3B-4A5E-4F60-8A7B-9C0D1E2F3A4B"), std::string::npos);
  EXPECT_NE(first.find("Fennoway · 文件传输与内容校验报告"), std::string::npos);
  EXPECT_NE(first.find("第 1 页"), std::string::npos);
  EXPECT_NE(pageText(pdf, 2).find("第 2 页"), std::string::npos);

  auto fonts = runCommand({"pdffonts", pdf.string()});
  ASSERT_EQ(fonts.exitCode, 0) << fonts.output;
  EXPECT_NE(fonts.output.find("NotoSansCJKsc-Regular"), std::string::npos) << fonts.output;
  EXPECT_NE(fonts.output.find("NotoSansCJKsc-Bold"), std::string::npos) << fonts.output;
  // Every font line (after the two header lines) says embedded: "emb" column "yes".
  std::istringstream lines(fonts.output);
  std::string line;
  int fontLines = 0;
  for (int skip = 0; skip < 2 && std::getline(lines, line); ++skip) {
  }
  while (std::getline(lines, line)) {
    if (line.empty()) continue;
    ++fontLines;
    EXPECT_TRUE(std::regex_search(line, std::regex("\\s+yes\\s+yes\\s+yes\\s+\\d+\\s+\\d+\\s*$"))) << line;
  }
  EXPECT_GE(fontLines, 2);
}

TEST(ReportPdf, PageBreaksFollowTheLinePitch) {
  // Page 1: the title's baseline at 800 - 28 = 772, body lines 14 pt apart down to 44 (the
  // 52nd); later pages start at 842 - 42 - 14 = 786 and hold 54 lines down to 44.
  struct Case {
    int bodyLines;
    int pages;
    int firstLineOfLastPage;
  };
  const Case cases[] = {{52, 1, 0}, {53, 2, 53}, {52 + 54, 2, 53}, {52 + 55, 3, 107}};
  for (const auto& c : cases) {
    TempDir temp;
    writeReportPdf(numberedLines(c.bodyLines), temp / "report.pdf");
    ASSERT_EQ(pageCount(temp / "report.pdf"), c.pages) << c.bodyLines;
    if (c.pages == 1) continue;
    const std::string last = pageText(temp / "report.pdf", c.pages);
    EXPECT_TRUE(containsWord(last, "line " + std::to_string(c.firstLineOfLastPage))) << last;
    EXPECT_FALSE(containsWord(last, "line " + std::to_string(c.firstLineOfLastPage - 1))) << last;
    EXPECT_TRUE(containsWord(last, "line " + std::to_string(c.bodyLines))) << last;
    EXPECT_NE(last.find("第 " + std::to_string(c.pages) + " 页"), std::string::npos);
  }
}

TEST(ReportPdf, ALongDocumentKeepsEveryLineOnceAndInOrder) {
  // The lines are laid out in chunks on several threads and placed back in order: long lines
  // that wrap (slow to lay out) among short ones, gaps, and box lines, over many pages. Every
  // line must come back once and in order, and every page must have its own number.
  TempDir temp;
  std::vector<std::string> lines{"Fennoway 拷贝报告"};
  std::string longTail;
  for (int i = 0; i < 30; ++i) longTail += " 文件夹/folder-" + std::to_string(i);
  const int count = 3000;
  for (int i = 1; i <= count; ++i) {
    if (i % 7 == 0) {
      lines.push_back("line " + std::to_string(i) + longTail);
    } else if (i % 97 == 0) {
      lines.push_back("line " + std::to_string(i) + " 🎞 clip");
    } else {
      lines.push_back("line " + std::to_string(i));
    }
    if (i % 50 == 0) lines.emplace_back();
  }
  writeReportPdf(lines, temp / "report.pdf");
  const int pages = pageCount(temp / "report.pdf");
  // Unwrapped, the lines and gaps fill about 57 pages of 54 lines: more means the long lines wrapped.
  ASSERT_GT(pages, 60);

  std::vector<int> seen;
  const std::regex numbered("(^|\\n)line (\\d+)");
  for (int page = 1; page <= pages; ++page) {
    const std::string text = pageText(temp / "report.pdf", page);
    EXPECT_NE(text.find("第 " + std::to_string(page) + " 页"), std::string::npos) << page;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), numbered); it != std::sregex_iterator(); ++it)
      seen.push_back(std::stoi((*it)[2]));
  }
  ASSERT_EQ(seen.size(), static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) ASSERT_EQ(seen[i], i + 1) << "at " << i;
}

TEST(ReportPdf, EmptyLinesNeverStartAPage) {
  TempDir temp;
  auto lines = numberedLines(52);
  for (int i = 0; i < 40; ++i) lines.emplace_back();
  writeReportPdf(lines, temp / "report.pdf");
  EXPECT_EQ(pageCount(temp / "report.pdf"), 1);

  // The gaps still move the text down: 14 gaps of 7 pt take the room of 7 body lines.
  lines = numberedLines(45);
  lines.insert(lines.begin() + 1, 14, std::string());
  lines.push_back("line 46");
  writeReportPdf(lines, temp / "report.pdf");
  ASSERT_EQ(pageCount(temp / "report.pdf"), 2);
  EXPECT_TRUE(containsWord(pageText(temp / "report.pdf", 2), "line 46"));
}

TEST(ReportPdf, LongPathsWrapAndContinueOnTheNextPage) {
  TempDir temp;
  std::string longPath = "/Volumes/Archive";
  for (int i = 0; i < 40; ++i) longPath += "/文件夹" + std::to_string(i);
  // After 50 body lines two more fit on page 1 (baselines 58 and 44); a path several lines
  // long starts there and goes on at the top of page 2.
  auto lines = numberedLines(50);
  lines.push_back("目标：" + longPath);
  writeReportPdf(lines, temp / "report.pdf");
  ASSERT_EQ(pageCount(temp / "report.pdf"), 2);
  const std::string first = pageText(temp / "report.pdf", 1);
  const std::string second = pageText(temp / "report.pdf", 2);
  EXPECT_NE(first.find("目标：/Volumes/Archive/文件夹0/"), std::string::npos) << first;
  EXPECT_EQ(first.find("文件夹39"), std::string::npos) << first;
  EXPECT_NE(second.find("文件夹39"), std::string::npos) << second;
}

TEST(ReportPdf, RepeatedLinesComeBackWhereTheyStandInTheirOwnStyle) {
  // The rows of a card file (one per destination, next to each other) repeat its source and
  // hash lines, which are laid out once: each repeat must come back in its own row, as wide as
  // the line it repeats, also where a body line repeats the title's text, where a line differs
  // from the one before only near its end, where the line wraps, and where the repeat and its
  // line lie in different chunks of the layout threads or on different pages.
  TempDir temp;
  const std::string title = "Ledger 拷贝报告";
  std::vector<std::string> lines{title, title};
  std::string longPath = "目标：/Volumes/Archive";
  for (int i = 0; i < 30; ++i) longPath += "/文件夹" + std::to_string(i);
  const int rows = 600;
  for (int row = 0; row < rows; ++row) {
    const int file = row / 3;  // three destinations per file
    lines.push_back(std::to_string(row + 1) + ". copied");
    lines.push_back("源：/media/卡/DCIM/IMG_" + std::to_string(file) + ".JPG");
    lines.push_back(file % 5 == 4 ? longPath : "目标：/srv/" + std::to_string(row));
    lines.push_back("SHA256：" + std::to_string(1000 + file));
    lines.emplace_back();
  }
  writeReportPdf(lines, temp / "report.pdf");

  // The text without the footers, which stand between the last line of a page and the next.
  const auto raw = runCommand({"pdftotext", "-raw", (temp / "report.pdf").string(), "-"});
  ASSERT_EQ(raw.exitCode, 0) << raw.output;
  std::string body;
  std::istringstream rawLines(raw.output);
  for (std::string line; std::getline(rawLines, line);) {
    std::erase(line, '\f');
    if (line.find(ReportTexts::pdfFooter) == std::string::npos && line.rfind(ReportTexts::pdfPagePrefix, 0) != 0)
      body += line + "\n";
  }
  const std::regex rowLines(
      "(\\d+)\\. copied\\n源：/media/卡/DCIM/IMG_(\\d+)\\.JPG\\n目标：[^\\n]*\\n(?:[^\\n]*\\n)*?SHA256：(\\d+)\\n");
  int seen = 0;
  for (auto it = std::sregex_iterator(body.begin(), body.end(), rowLines); it != std::sregex_iterator(); ++it, ++seen) {
    ASSERT_EQ(std::stoi((*it)[1]), seen + 1);
    EXPECT_EQ(std::stoi((*it)[2]), seen / 3) << "row " << seen + 1;
    EXPECT_EQ(std::stoi((*it)[3]), 1000 + seen / 3) << "row " << seen + 1;
  }
  EXPECT_EQ(seen, rows);
  std::size_t longPaths = 0;
  for (std::size_t at = body.find("文件夹29"); at != std::string::npos; at = body.find("文件夹29", at + 1)) ++longPaths;
  EXPECT_EQ(longPaths, static_cast<std::size_t>(rows / 5));

  // Every word with its box: a body line with the title's text is as tall as the body lines,
  // and every repeat of a source line as wide as the line itself.
  const auto boxes = runCommand({"pdftotext", "-bbox", (temp / "report.pdf").string(), "-"});
  ASSERT_EQ(boxes.exitCode, 0) << boxes.output;
  const std::regex word(
      "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>");
  std::vector<double> titleHeights, bodyHeights;
  std::map<std::string, std::set<std::string>> sourceWidths;
  for (auto it = std::sregex_iterator(boxes.output.begin(), boxes.output.end(), word); it != std::sregex_iterator();
       ++it) {
    const std::string w = (*it)[5];
    const double height = std::stod((*it)[4]) - std::stod((*it)[2]);
    if (w == "Ledger") titleHeights.push_back(height);
    if (w == "copied") bodyHeights.push_back(height);
    if (w.rfind("源：/media/", 0) == 0) sourceWidths[w].insert(std::string((*it)[1]) + "-" + std::string((*it)[3]));
  }
  ASSERT_EQ(titleHeights.size(), 2u);
  ASSERT_FALSE(bodyHeights.empty());
  EXPECT_GT(titleHeights[0], titleHeights[1]);
  EXPECT_DOUBLE_EQ(titleHeights[1], bodyHeights.front());
  EXPECT_EQ(sourceWidths.size(), static_cast<std::size_t>(rows / 3));
  for (const auto& [source, widths] : sourceWidths) EXPECT_EQ(widths.size(), 1u) << source;
}

TEST(ReportPdf, AFilteredJobsScopeLineNamesTheFilterAndWhatItLeftOut) {
  TempDir temp;
  ReportInput input = ReportTests::completedJob();
  StorrowCore::ScanOptions filter;
  filter.categories = std::vector{StorrowCore::MediaCategory::raw, StorrowCore::MediaCategory::jpg};
  input.scopeFilter = ReportScopeFilter{filter, 6};
  const auto artifacts = ReportExporter::write(input, temp / "Reports");
  std::string text = pageText(artifacts.pdf, 1);
  std::erase(text, '\n');  // the long line wraps
  EXPECT_NE(
      text.find(
          "拷贝范围：仅媒体及选定伴随文件，按素材筛选（类别：RAW、JPG）；数据源中另有 6 个文件被筛选排除，未拷贝"),
      std::string::npos)
      << text;
  EXPECT_EQ(text.find("完整目录"), std::string::npos) << text;
}

TEST(ReportPdf, FailuresToCreateOrFinishAreCodeTwo) {
  TempDir temp;
  try {
    writeReportPdf(numberedLines(3), temp / "missing folder" / "report.pdf");
    FAIL() << "no error";
  } catch (const ReportExporterError& error) {
    EXPECT_EQ(error.code(), ReportExporterError::Code::pdfNotCreated);
    EXPECT_STREQ(error.what(), "无法创建 PDF 报告");
  }

  // A full disk: writes beyond 4 KiB fail with EFBIG while the file size limit holds.
  bool threwCodeTwo = false;
  {
    ReportTests::FileSizeLimit limit(4096);
    ASSERT_TRUE(limit.active());
    try {
      writeReportPdf(numberedLines(200), temp / "report.pdf");
    } catch (const ReportExporterError& error) {
      threwCodeTwo = error.code() == ReportExporterError::Code::pdfNotCreated;
    }
  }
  EXPECT_TRUE(threwCodeTwo);
  EXPECT_FALSE(std::filesystem::exists(temp / "report.pdf")) << "a truncated PDF was left behind";
}

TEST(ReportPdf, LinesWithCharactersNoFontHasKeepTheirPlaceAndEveryFontIsEmbeddedOnce) {
  // An emoji has no font here: pango draws its code as a box of hex digits in a font of its
  // own. Such lines, on every page and across a page break, among lines in the report's fonts.
  TempDir temp;
  auto lines = numberedLines(0);
  for (int i = 1; i <= 160; ++i)
    lines.push_back(i % 25 == 0 ? "line " + std::to_string(i) + " 目标：/卡/🎞 clip"
                                : "line " + std::to_string(i));
  std::string longLine = "line 161 ";
  for (int i = 0; i < 12; ++i) longLine += "文件夹🎬/folder-" + std::to_string(i) + "/";
  lines.insert(lines.begin() + 51, longLine);  // starts at the foot of page 1, ends on page 2
  writeReportPdf(lines, temp / "report.pdf");
  ASSERT_EQ(pageCount(temp / "report.pdf"), 4);

  auto fonts = runCommand({"pdffonts", (temp / "report.pdf").string()});
  ASSERT_EQ(fonts.exitCode, 0) << fonts.output;
  std::map<std::string, int> names;  // without the subset tag
  const std::regex fontName("[A-Z]{6}\\+(\\S+)");
  for (auto it = std::sregex_iterator(fonts.output.begin(), fonts.output.end(), fontName); it != std::sregex_iterator();
       ++it)
    ++names[(*it)[1]];
  EXPECT_EQ(names["NotoSansCJKsc-Regular"], 1) << fonts.output;
  EXPECT_EQ(names["NotoSansCJKsc-Bold"], 1) << fonts.output;
  EXPECT_GE(names.size(), 3u) << "no box font: " << fonts.output;
  for (const auto& [name, count] : names) EXPECT_EQ(count, 1) << name;

  // The box lines sit between their neighbours, with the box's hex digits.
  std::string text;
  for (int page = 1; page <= 4; ++page) text += pageText(temp / "report.pdf", page);
  for (int i : {25, 50, 75, 100, 125, 150}) {
    SCOPED_TRACE(i);
    const auto before = text.find("line " + std::to_string(i - 1) + "\n");
    const auto line = text.find("line " + std::to_string(i) + " ");
    const auto after = text.find("line " + std::to_string(i + 1) + "\n");
    ASSERT_NE(line, std::string::npos);
    EXPECT_LT(before, line);
    EXPECT_LT(line, after);
    // The text of the box and of the rest of the line come before the next line.
    EXPECT_LT(text.find("39E", line), after);
    EXPECT_LT(text.find("目标：/卡/ clip", line), after);
  }
  const std::string second = pageText(temp / "report.pdf", 2);
  EXPECT_NE(second.find("folder-11/"), std::string::npos) << second;
  EXPECT_EQ(pageText(temp / "report.pdf", 1).find("folder-11/"), std::string::npos);
}

TEST(ReportPdf, AFailureWhileTheLinesAreStillComingEndsTheWriteAndLeavesNoFile) {
  TempDir temp;
  // What the line source throws reaches the caller as it is, wherever it was thrown.
  for (const int thrownAfter : {0, 1, 5000}) {
    SCOPED_TRACE(thrownAfter);
    bool threw = false;
    try {
      writeReportPdf(
          [&](const std::function<void(const std::string&)>& draw) {
            for (int i = 0; i < thrownAfter; ++i) draw("line " + std::to_string(i));
            throw std::runtime_error("records gone");
          },
          temp / "report.pdf");
    } catch (const std::runtime_error& error) {
      threw = std::string(error.what()) == "records gone";
    }
    EXPECT_TRUE(threw);
    EXPECT_FALSE(std::filesystem::exists(temp / "report.pdf"));
  }

  // A disk that fills up long before the last page: the drawing stops there, and so does the
  // laying out (an endless source would otherwise never end).
  bool threwCodeTwo = false;
  {
    ReportTests::FileSizeLimit limit(64 * 1024);
    ASSERT_TRUE(limit.active());
    try {
      writeReportPdf(
          [](const std::function<void(const std::string&)>& draw) {
            for (std::int64_t i = 0;; ++i)
              draw("line " + std::to_string(i) + " 目标：/srv/archive/卡/IMG_" + std::to_string(i));
          },
          temp / "report.pdf");
    } catch (const ReportExporterError& error) {
      threwCodeTwo = error.code() == ReportExporterError::Code::pdfNotCreated;
    }
  }
  EXPECT_TRUE(threwCodeTwo);
  EXPECT_FALSE(std::filesystem::exists(temp / "report.pdf"));
}
