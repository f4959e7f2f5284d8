// The whole report set of a made-up job whose names are awkward for every file (quotes,
// backslashes, line feeds, layout controls, bytes that are not UTF-8, CJK, names that wrap),
// compared with the set as the writer has always written it: every byte of the text files and
// the text and line breaks of the PDF.
#include <gtest/gtest.h>

#include "CommandRunner.h"
#include "Golden.h"
#include "Reports/ReportExporter.h"
#include "SyntheticReportJob.h"
#include "TempDir.h"

using namespace Quillmere;
using TestSupport::readFile;
using TestSupport::TempDir;

TEST(ReportSetGolden, AnAwkwardJobsSetIsWrittenByteForByteAsBefore) {
  // One algorithm (a plain manifest) and four (a tagged one).
  for (const std::string algorithm : {"sha256", "mixed"}) {
    SCOPED_TRACE(algorithm);
    TempDir temp;
    const ReportArtifacts artifacts = ReportExporter::write(ReportTests::syntheticJob(20, algorithm), temp / "Reports");
    const std::string prefix = "synthetic-" + algorithm + "-";
    EXPECT_TRUE(ReportTests::matchesGolden(prefix + "report.json", readFile(artifacts.json)));
    EXPECT_TRUE(ReportTests::matchesGolden(prefix + "report.txt", readFile(artifacts.txt)));
    EXPECT_TRUE(
        ReportTests::matchesGolden(prefix + artifacts.checksums.filename().string(), readFile(artifacts.checksums)));
    EXPECT_TRUE(ReportTests::matchesGolden(prefix + "transfer.log", readFile(artifacts.log)));
    const auto pdfText = ReportTests::runCommand({"pdftotext", "-raw", artifacts.pdf.string(), "-"});
    EXPECT_EQ(pdfText.exitCode, 0) << pdfText.output;
    EXPECT_TRUE(ReportTests::matchesGolden(prefix + "report.pdf.txt", pdfText.output));
  }
}
