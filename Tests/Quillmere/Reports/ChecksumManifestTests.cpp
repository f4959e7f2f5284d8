/*
 * Tests the checksum manifest from two sides: its text and file name against literal strings, and
 * its use by sha256sum, md5sum, b3sum and xxhsum on real files. For the second kind,
 * jobOverRealFiles writes the copies and takes their hashes from the tool itself,
 * ReportExporter::write puts the manifest in a Reports folder beside them, and runCommand starts
 * the checker. A test passes when the exit code is 0 and the ": OK" lines match the number of
 * listed files. Several tests then overwrite one copy and expect the same check to fail. The tools
 * must be installed, because toolDigest throws when one does not run.
 */
#include <gtest/gtest.h>

#include "ChecksumManifest.h"
#include "CommandRunner.h"
#include "ReportFixtures.h"
#include "Reports/ReportExporter.h"
#include "TempDir.h"

using namespace Quillmere;
using ReportTests::fakeHash;
using ReportTests::row;
using ReportTests::runCommand;
using ReportTests::toolDigest;
using TestSupport::TempDir;

namespace {

// Counts matches that do not overlap, since the search resumes behind the piece just found. The
// piece must not be empty: the search would then stay at the same place and never end.
std::size_t countOf(const std::string& text, const std::string& piece) {
  std::size_t count = 0;
  for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) ++count;
  return count;
}

// Names the checksum tools must find again: a space, Chinese, a backslash, a line feed, a line
// separator and a bidirectional control (the tools know no escape for the last two, so the
// manifest keeps them as they are).
const std::vector<std::string> kAwkwardNames = {"with space.MP4", "中文 素材.MOV",           "back\\slash.CR3",
                                                "line\nfeed.JPG", "line\xE2\x80\xA8sep.JPG", "\xE2\x80\xAEgpj.MOV"};

// A completed job whose rows are real files under `folder`, hashed by the Debian tool.
ReportInput jobOverRealFiles(const TempDir& temp, const std::string& algorithm, const std::string& tool,
                             const std::vector<std::string>& names) {
  ReportInput input = ReportTests::completedJob();
  input.verification = algorithm;
  input.records.clear();
  input.expectedFileCopies.reset();
  unsigned seed = 1;
  for (const auto& name : names) {
    auto path = temp / "dest" / name;
    // The seed goes into the size as well: the first file has 1313 bytes, the second 1626, the
    // sixth 2878. No two files of one call are therefore alike, and a hash listed beside the wrong
    // path fails the check.
    TestSupport::writePatternFile(path, 1000 + seed * 313, seed);
    // The file must exist by now, because toolDigest reads it. The size repeats the expression
    // used for writing, and the two must stay equal for the row to describe its file.
    input.records.push_back(
        row("/card/" + name, path.string(), 1000 + seed * 313, "copied", algorithm, toolDigest(tool, path)));
    ++seed;
  }
  return input;
}

}  // namespace

TEST(ChecksumManifest, NameFollowsTheVerifiedRowsAlgorithms) {
  // Two copied rows with different algorithms: no single extension fits, so the neutral
  // checksums.txt is expected.
  ReportInput mixed = ReportTests::completedJob();
  mixed.records = {row("a", "/d/a", 1, "copied", "md5", fakeHash(32, 1)),
                   row("b", "/d/b", 1, "copied", "xxh64", fakeHash(16, 2))};
  ReportInput letterCase = ReportTests::completedJob();
  // Capitals in a row must neither reach the extension nor make "SHA256" and "sha256" look like
  // two algorithms.
  letterCase.records[0].algorithm = "SHA256";
  ReportInput onlyUnverifiedOthers = ReportTests::completedJob();
  // The row carries an md5 hash, but its status says the file was not copied. If the hash alone
  // counted, the job would look mixed and the name would become checksums.txt.
  onlyUnverifiedOthers.records.push_back(row("c", "/d/c", 1, "skipped-conflict", "md5", fakeHash(32, 1)));
  ReportInput noRows = ReportTests::completedJob();
  noRows.records.clear();
  const std::pair<ReportInput, const char*> cases[] = {
      {ReportTests::completedJob(), "checksums.sha256"},
      {ReportTests::failedJob(), "checksums.txt"},
      {ReportTests::quickJob(), "checksums.sha256"},  // only the row compared by SHA-256 counts
      {ReportTests::dualJob(), "checksums.xxh64"},
      {mixed, "checksums.txt"},
      {letterCase, "checksums.sha256"},
      {onlyUnverifiedOthers, "checksums.sha256"},
      {noRows, "checksums.txt"},
  };
  for (const auto& [input, name] : cases) EXPECT_EQ(checksumManifestName(input), name) << input.id;
}

TEST(ChecksumManifest, FailedJobListsNothing) {
  // With no verified row the list of algorithms is empty, which leaves "Algorithms: ;" in the
  // header. The last line, itself a comment, says in Chinese that no file passed content
  // verification and that quick is not one.
  EXPECT_EQ(checksumManifest(ReportTests::failedJob()),
            "# Fennoway 0B7E5A19-3C2D-4E8F-9A6B-1C2D3E4F5A6B\n"
            "# Status: failed; source and destination content verified records only.\n"
            "# Algorithms: ; mixed algorithm lines use ALGORITHM (path) = hash.\n"
            "# 无内容校验通过的文件；quick 不是内容校验。\n");
}

TEST(ChecksumManifest, SingleAndMixedLineForms) {
  ReportInput single = ReportTests::completedJob();
  // A "skipped" row with a hash is listed like a copied one, while "skipped-conflict" gives no
  // line. Quotes stay as they are; a line feed, a backslash or a carriage return is what calls for
  // escaping.
  single.records = {row("a", "/d/plain \"quoted\".mp4", 1, "copied", "sha256", fakeHash(64, 1)),
                    row("b", "/d/line\nfeed\\back\rreturn.mp4", 1, "skipped", "sha256", fakeHash(64, 2)),
                    row("c", "/d/conflict.mp4", 1, "skipped-conflict", "quick", std::nullopt)};
  // In the GNU form a backslash before the hash tells the tool that the name is escaped. The
  // second line needs it, and its line feed becomes the two characters \n; the first line must not
  // have it.
  EXPECT_EQ(checksumManifest(single),
            "# Fennoway 6F1D2C3B-4A5E-4F60-8A7B-9C0D1E2F3A4B\n"
            "# Status: completed; source and destination content verified records only.\n"
            "# Algorithms: sha256; mixed algorithm lines use ALGORITHM (path) = hash.\n" +
                fakeHash(64, 1) + "  /d/plain \"quoted\".mp4\n" + "\\" + fakeHash(64, 2) +
                "  /d/line\\nfeed\\\\back\\rreturn.mp4\n");

  ReportInput mixed = ReportTests::completedJob();
  // The rows come as xxh64, then "MD5", yet the header is expected to say "md5, xxh64": lower case
  // and not in row order. The lines themselves keep the row order and show the algorithm in
  // capitals.
  mixed.records = {row("a", "/d/a.mp4", 1, "copied", "xxh64", fakeHash(16, 1)),
                   row("b", "/d/b\nc.mp4", 1, "copied", "MD5", fakeHash(32, 2))};
  EXPECT_EQ(checksumManifest(mixed),
            "# Fennoway 6F1D2C3B-4A5E-4F60-8A7B-9C0D1E2F3A4B\n"
            "# Status: completed; source and destination content verified records only.\n"
            "# Algorithms: md5, xxh64; mixed algorithm lines use ALGORITHM (path) = hash.\n"
            "XXH64 (/d/a.mp4) = " +
                fakeHash(16, 1) + "\n\\MD5 (/d/b\\nc.mp4) = " + fakeHash(32, 2) + "\n");
}

TEST(ChecksumManifest, GnuToolsCheckEveryAwkwardName) {
  const std::pair<const char*, const char*> jobs[] = {{"sha256", "sha256sum"}, {"md5", "md5sum"}};
  for (const auto& [algorithm, tool] : jobs) {
    TempDir temp;
    ReportInput input = jobOverRealFiles(temp, algorithm, tool, kAwkwardNames);
    auto manifest = ReportExporter::write(input, temp / "Reports").checksums;
    EXPECT_EQ(manifest.filename(), std::string("checksums.") + algorithm);
    // With --strict a badly formed line fails the check too, so exit code 0 also shows that the
    // header lines pass as comments.
    auto result = runCommand({tool, "--strict", "-c", manifest.string()});
    EXPECT_EQ(result.exitCode, 0) << tool << ": " << result.output;
    // An escaped name is printed escaped, on a single line, so the line feed in one of the names
    // does not upset the count.
    EXPECT_EQ(countOf(result.output, ": OK\n"), kAwkwardNames.size()) << result.output;

    // The tool really compares: one changed copy fails the check.
    TestSupport::writeFile(temp / "dest" / kAwkwardNames[3], "changed");
    EXPECT_NE(runCommand({tool, "-c", manifest.string()}).exitCode, 0) << tool;
  }
}

TEST(ChecksumManifest, B3sumChecksEveryAwkwardName) {
  TempDir temp;
  ReportInput input = jobOverRealFiles(temp, "blake3", "b3sum", kAwkwardNames);
  auto manifest = ReportExporter::write(input, temp / "Reports").checksums;
  EXPECT_EQ(manifest.filename(), "checksums.blake3");
  // The file as written: b3sum refuses "#" lines ("Short line", "Invalid space").
  auto result = runCommand({"b3sum", "--check", manifest.string()});
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(countOf(result.output, ": OK\n"), kAwkwardNames.size()) << result.output;
  TestSupport::writeFile(temp / "dest" / kAwkwardNames[2], "changed");
  EXPECT_NE(runCommand({"b3sum", "--check", manifest.string()}).exitCode, 0);
}

TEST(ChecksumManifest, XxhsumChecksNamesItCanRead) {
  // xxhsum 0.8.1 reads no escaped names (a backslash or a line feed); those lines follow the
  // GNU form that the other tools check.
  TempDir temp;
  const std::vector<std::string> names = {"with space.MP4", "中文 素材.MOV"};
  ReportInput input = jobOverRealFiles(temp, "xxh64", "xxhsum", names);
  auto manifest = ReportExporter::write(input, temp / "Reports").checksums;
  EXPECT_EQ(manifest.filename(), "checksums.xxh64");
  // --strict: a line it cannot read (a "#" header line) fails the check.
  auto result = runCommand({"xxhsum", "-c", "--strict", manifest.string()});
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(countOf(result.output, ": OK\n"), names.size()) << result.output;
  TestSupport::writeFile(temp / "dest" / names[1], "changed");
  EXPECT_NE(runCommand({"xxhsum", "-c", manifest.string()}).exitCode, 0);
}

TEST(ChecksumManifest, MixedManifestTaggedLinesReadByMd5sumAndXxhsum) {
  TempDir temp;
  // Both calls write into the same temp/dest, so their names must differ. A shared name would let
  // the second call overwrite a file whose md5 is already recorded.
  ReportInput md5Part = jobOverRealFiles(temp, "md5", "md5sum", {"line\nfeed.JPG", "back\\slash.CR3"});
  ReportInput xxhPart = jobOverRealFiles(temp, "xxh64", "xxhsum", {"中文 素材.MOV"});
  // The verification field still says "md5" after the xxh64 row is added, so the expected
  // checksums.txt shows that the rows decide the name.
  ReportInput input = md5Part;
  input.records.push_back(xxhPart.records[0]);
  auto manifest = ReportExporter::write(input, temp / "Reports").checksums;
  EXPECT_EQ(manifest.filename(), "checksums.txt");

  // Each tool checks its own lines and passes over the other algorithm's.
  auto md5 = runCommand({"md5sum", "-c", manifest.string()});
  // Here --strict is left out on purpose: a line of the other algorithm counts as badly formed,
  // which is a mere warning without that option but would fail the check with it.
  EXPECT_EQ(md5.exitCode, 0) << md5.output;
  EXPECT_EQ(countOf(md5.output, ": OK\n"), 2u) << md5.output;
  auto xxh = runCommand({"xxhsum", "-c", manifest.string()});
  EXPECT_EQ(xxh.exitCode, 0) << xxh.output;
  EXPECT_EQ(countOf(xxh.output, ": OK\n"), 1u) << xxh.output;
}

TEST(ChecksumManifest, HeaderOnlyWhereTheToolReadsItAsAComment) {
  ReportInput blake3 = ReportTests::completedJob();
  for (auto& r : blake3.records) {
    r.algorithm = "blake3";
    r.computedHash = fakeHash(64, 7);
  }
  ReportInput mixed = ReportTests::completedJob();
  mixed.records = {row("a", "/d/a", 1, "copied", "md5", fakeHash(32, 1)),
                   row("b", "/d/b", 1, "copied", "blake3", fakeHash(64, 2))};
  const std::pair<ReportInput, bool> cases[] = {
      {ReportTests::completedJob(), true},  // sha256
      {ReportTests::failedJob(), true},     // nothing verified: checksums.txt
      {mixed, true},                        // checksums.txt
      {ReportTests::dualJob(), false},      // xxh64
      {blake3, false},
  };
  for (const auto& [input, header] : cases) {
    const std::string text = checksumManifest(input);
    // Compares two truth values, so a header that appears where none belongs fails just like a
    // missing one.
    EXPECT_EQ(text.starts_with("# Fennoway " + input.id + "\n"), header) << text;
    // Looks for "#" in the whole text, so a comment line further down is caught as well. This
    // works because the paths in these jobs hold no such character.
    if (!header) {
      EXPECT_EQ(countOf(text, "#"), 0u) << text;
    }
  }
}

TEST(ChecksumManifest, ATaskIdentifierWithALineFeedAddsNoLineToCheck) {
  TempDir temp;
  ReportInput input = jobOverRealFiles(temp, "sha256", "sha256sum", {"real.MP4"});
  // This file really exists and its true digest goes into the identifier. If the line got through,
  // the tool would report a second OK, which the count below would show.
  const auto other = temp / "never copied.MP4";
  TestSupport::writeFile(other, "a file the job never saw");
  // The writer refuses an identifier with a slash as a folder name; the manifest must not rely
  // on that.
  input.id = "6F1D2C3B\n" + toolDigest("sha256sum", other) + "  " + other.string() + "\n#";
  const auto manifest = temp / "checksums.sha256";
  TestSupport::writeFile(manifest, checksumManifest(input));
  auto result = runCommand({"sha256sum", "--strict", "-c", manifest.string()});
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(countOf(result.output, ": OK\n"), 1u) << result.output;
  EXPECT_EQ(result.output.find("never copied"), std::string::npos) << result.output;
  // The line feed must arrive as a backslash and the letter n, which keeps the whole identifier
  // inside the first comment line.
  EXPECT_TRUE(TestSupport::readFile(manifest).starts_with("# Fennoway 6F1D2C3B\\n"));
}
