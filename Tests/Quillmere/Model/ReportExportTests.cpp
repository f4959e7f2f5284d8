// Saving a copy of one report file of a past job: every artefact of a real report set, written
// by the report writer, reaches the place chosen in the save panel byte for byte under the
// proposed name; a missing file, an unwritable place and an entry without report are reported
// on the message line.
#include <gtest/gtest.h>

#include "ModelHarness.h"
#include "RecordSamples.h"
#include "Reports/ReportExporter.h"

using namespace Quillmere;
using ModelTesting::ModelHarness;
using TestSupport::readFile;
using TestSupport::writeFile;

namespace {

// The proposed file names use its first eight characters, 4C1D2B3A.
constexpr const char* kJobID = "4C1D2B3A-9E8F-4A7B-8C6D-5E4F3A2B1C0D";

// A completed job whose copies really exist at the destination, so the MHL list (MD5 and
// XXH64 jobs only) covers them; returns the written artefacts.
ReportArtifacts writeReportSet(const std::filesystem::path& root, const std::string& id, const std::string& mode) {
  // The mode serves both as the report's verification and as each row's algorithm. Only the copies
  // at the destination are written to disk; the source paths are just named in the report.
  ReportInput input;
  input.id = id;
  input.startedAt = StorrowCore::dateFromSecondsSince2001(787000000);
  input.finishedAt = StorrowCore::dateFromSecondsSince2001(787000042);
  input.source = (root / "CARD").string();
  input.destinations = {(root / "目标 盘").string()};
  input.relativeFolder = "2025.12.09/CARD";
  input.verification = mode;
  input.status = "completed";
  for (int i = 0; i < 3; ++i) {
    auto name = "DCIM/IMG_000" + std::to_string(i) + ".JPG";
    auto destination = root / "目标 盘" / "2025.12.09/CARD" / name;
    // The sizes 1000, 1001 and 1002 equal the bytes recorded in the rows, and the seeds 1 to 3
    // give each file its own pattern.
    TestSupport::writePatternFile(destination, 1000 + static_cast<std::size_t>(i), static_cast<unsigned>(i + 1));
    ReportFileInput row;
    row.source = (root / "CARD" / name).string();
    row.destination = destination.string();
    row.bytes = 1000 + i;
    row.action = "copied";
    row.algorithm = mode;
    // The digest has the length that belongs to the mode: 32 characters for md5, 16 for xxh64, 64
    // otherwise. The letters a, b and c are valid hexadecimal digits, so for md5 the third row
    // gets 32 times "c". It is not computed from the file's content.
    row.computedHash = std::string(mode == "md5" ? 32 : mode == "xxh64" ? 16 : 64, static_cast<char>('a' + i));
    input.records.push_back(row);
  }
  // Three files to one destination, the same number as the records above.
  input.expectedFileCopies = 3;
  // The model exports only reports below its own state folder, so root has to be the harness's
  // temp folder for the written set to be found.
  return ReportExporter::write(input, root / "state" / "Reports");
}

// An entry stores the path of report.json alone; the model finds the other artefacts of the set
// beside it.
HistoryEntry entryFor(const std::string& id, const std::filesystem::path& reportJson) {
  auto entry = ModelTesting::sampleEntry(id, "已完成");
  entry.reportPath = reportJson.string();
  return entry;
}

TEST(ReportExport, EveryArtifactIsCopiedByteForByteUnderItsProposedName) {
  ModelHarness h;
  auto model = h.make();
  auto artifacts = writeReportSet(h.temp.path(), kJobID, "md5");
  // The table below dereferences mhl, so the test must stop here if the writer made none.
  ASSERT_TRUE(artifacts.mhl.has_value());
  auto entry = entryFor(kJobID, artifacts.json);

  struct Case {
    const char* format;
    std::filesystem::path original;
    const char* proposed;
  };
  // The format is the key passed to exportReport and not always the extension: "checksums" is
  // proposed as .md5 because this job used MD5.
  const Case cases[] = {
      {"pdf", artifacts.pdf, "Fennoway-4C1D2B3A.pdf"},
      {"txt", artifacts.txt, "Fennoway-4C1D2B3A.txt"},
      {"checksums", artifacts.checksums, "Fennoway-4C1D2B3A.md5"},
      {"mhl", *artifacts.mhl, "Fennoway-4C1D2B3A.mhl"},
      {"log", artifacts.log, "Fennoway-4C1D2B3A.log"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    // The space and the Chinese characters in the folder name check that the chosen path survives
    // its way through the model.
    auto target = h.temp / "导出 副本" / (std::string("copy.") + c.format);
    std::filesystem::create_directories(target.parent_path());
    // Cleared in each round, so the single panel expected below is the one this format opened.
    h.panels->shown.clear();
    h.panels->saveAnswers = {target};
    // An error left by the previous format would otherwise fail this one as well.
    model->setMessage({});
    model->exportReport(entry, c.format);
    EXPECT_TRUE(model->message().isEmpty()) << model->message().toStdString();
    ASSERT_EQ(h.panels->shown.size(), 1u);
    EXPECT_EQ(h.panels->shown[0].second, c.proposed);
    auto original = readFile(c.original);
    // Stops the test if the original is empty, since two empty texts would compare equal without
    // proving a copy.
    ASSERT_FALSE(original.empty());
    EXPECT_EQ(readFile(target), original);
  }
  // The report folder is left as it was.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(artifacts.json.parent_path()),
                          std::filesystem::directory_iterator()),
            6);
}

TEST(ReportExport, TheJsonReportGoesThroughTheHistoryExportByteForByte) {
  ModelHarness h;
  auto model = h.make();
  auto artifacts = writeReportSet(h.temp.path(), kJobID, "sha256");
  auto target = h.temp / "report copy.json";
  h.panels->saveAnswers = {target};
  // The JSON file has its own export call, which takes no format, but the proposed name follows
  // the same pattern.
  model->exportHistory(entryFor(kJobID, artifacts.json));
  EXPECT_TRUE(model->message().isEmpty()) << model->message().toStdString();
  ASSERT_EQ(h.panels->shown.size(), 1u);
  EXPECT_EQ(h.panels->shown[0].second, "Fennoway-4C1D2B3A.json");
  EXPECT_EQ(readFile(target), readFile(artifacts.json));
}

TEST(ReportExport, AJobWithoutMhlListStillOffersThePanelAndThenReportsTheMissingFile) {
  ModelHarness h;
  auto model = h.make();
  auto artifacts = writeReportSet(h.temp.path(), kJobID, "sha256");
  // The whole test rests on this: a SHA-256 job gets no MHL list, so there is nothing to copy.
  ASSERT_FALSE(artifacts.mhl.has_value());
  auto target = h.temp / "copy.mhl";
  h.panels->saveAnswers = {target};
  model->exportReport(entryFor(kJobID, artifacts.json), "mhl");
  // The panel comes first and the missing file is noticed only while copying, after a place has
  // been chosen.
  ASSERT_EQ(h.panels->shown.size(), 1u);
  EXPECT_EQ(h.panels->shown[0].second, "Fennoway-4C1D2B3A.mhl");
  auto missing = artifacts.json.parent_path() / "report.mhl";
  // Only the start is compared, up to the path and its colon, because the system's own error text
  // follows.
  EXPECT_TRUE(
      model->message().startsWith(QString::fromUtf8("导出失败：") + QString::fromStdString(missing.string() + "：")))
      << model->message().toStdString();
  // The failed copy must not leave an empty file at the chosen place.
  EXPECT_FALSE(std::filesystem::exists(target));
  // A SHA-256 manifest is proposed under its algorithm's extension.
  h.panels->saveAnswers = {h.temp / "copy.sha256"};
  model->setMessage({});
  model->exportReport(entryFor(kJobID, artifacts.json), "checksums");
  // back() is the second panel, since shown was not cleared after the MHL attempt.
  EXPECT_EQ(h.panels->shown.back().second, "Fennoway-4C1D2B3A.sha256");
  EXPECT_EQ(readFile(h.temp / "copy.sha256"), readFile(artifacts.checksums));
}

TEST(ReportExport, AnEntryWithoutReportShowsTheMessageAndNoPanel) {
  ModelHarness h;
  auto model = h.make();
  auto entry = ModelTesting::sampleEntry(kJobID, "失败");
  // Makes the missing report explicit and independent of what sampleEntry fills in.
  entry.reportPath.reset();
  for (const char* format : {"pdf", "txt", "checksums", "mhl", "log"}) {
    // Cleared for each format; otherwise the first message would satisfy the check for all the
    // later ones.
    model->setMessage({});
    model->exportReport(entry, format);
    EXPECT_EQ(model->message(), QString::fromUtf8("该任务没有报告。"));
  }
  EXPECT_TRUE(h.panels->shown.empty());
}

// history.json is only a file: a report path it names outside the state folder's report
// folders is neither copied nor listed, whatever file lies there.
TEST(ReportExport, AReportPathOutsideTheReportFoldersIsNotExported) {
  // The accepted shape is an absolute path to Reports/<folder>/report.json within the state
  // folder. Real files are laid at several of the refused places, so those refusals cannot be
  // explained by a file that is missing.
  ModelHarness h;
  auto model = h.make();
  const auto reports = h.state() / "Reports";
  writeFile(h.temp / "elsewhere" / kJobID / "report.json", "{}");
  writeFile(reports / "report.json", "{}");
  writeFile(reports / kJobID / "inner" / "report.json", "{}");
  writeFile(reports / kJobID / "report.txt", "txt");
  writeFile(h.temp / "ReportsX" / kJobID / "report.json", "{}");
  // Each path breaks the rule in its own way: outside the state folder, no folder of its own below
  // Reports, one folder too deep, another file name, climbing out with "..", and a relative path.
  // "ReportsX" begins with the same letters as "Reports", so comparing the paths as plain text
  // would let it through.
  const std::vector<std::string> refused{
      "/etc/passwd",
      (h.temp / "elsewhere" / kJobID / "report.json").string(),
      (reports / "report.json").string(),
      (reports / kJobID / "inner" / "report.json").string(),
      (reports / kJobID / "report.txt").string(),
      (reports / kJobID / ".." / ".." / "history.json").string(),
      (reports / ".." / "ReportsX" / kJobID / "report.json").string(),
      (h.temp / "ReportsX" / kJobID / "report.json").string(),
      std::string("Reports/") + kJobID + "/report.json",
  };
  for (const auto& path : refused) {
    SCOPED_TRACE(path);
    auto entry = entryFor(kJobID, path);
    EXPECT_FALSE(model->storedReportPath(entry));
    // An answer is kept ready, so a panel opened by mistake would go on to write out.json and be
    // caught after the loop.
    h.panels->saveAnswers = {h.temp / "out.json"};
    model->exportHistory(entry);
    EXPECT_EQ(model->message(), "该任务没有可导出的校验报告。");
    h.panels->saveAnswers = {h.temp / "out.txt"};
    model->exportReport(entry, "txt");
    EXPECT_EQ(model->message(), "该任务没有报告。");
  }
  EXPECT_TRUE(h.panels->shown.empty());
  EXPECT_FALSE(std::filesystem::exists(h.temp / "out.json"));
  EXPECT_FALSE(std::filesystem::exists(h.temp / "out.txt"));
  // No report.json is written here, yet the path is accepted: storedReportPath judges where the
  // path lies, not whether the file exists. A missing file shows up later, when it is copied.
  const auto inside = reports / kJobID / "report.json";
  EXPECT_EQ(model->storedReportPath(entryFor(kJobID, inside)), inside);
  // The path is normalised before it is judged, and the normalised form is what comes back.
  EXPECT_EQ(model->storedReportPath(entryFor(kJobID, reports / "." / kJobID / "report.json")), inside);
}

TEST(ReportExport, ACancelledPanelChangesNothingAndAChosenFileIsReplaced) {
  ModelHarness h;
  auto model = h.make();
  // This identifier is short and not a UUID: the report writer and the export take it as it is,
  // unlike the reader of the queue file.
  auto artifacts = writeReportSet(h.temp.path(), "AB12", "xxh64");
  auto entry = entryFor("AB12", artifacts.json);
  auto target = h.temp / "existing.txt";
  // Must survive the cancelled panel below and then be replaced completely by the second export.
  writeFile(target, "an older export");

  model->exportReport(entry, "txt");  // no answer: cancelled
  // Cancelling is no error, so the message line stays empty.
  EXPECT_TRUE(model->message().isEmpty());
  EXPECT_EQ(readFile(target), "an older export");
  // An identifier shorter than eight characters is proposed whole.
  EXPECT_EQ(h.panels->shown.back().second, "Fennoway-AB12.txt");

  h.panels->saveAnswers = {target};
  model->exportReport(entry, "txt");
  EXPECT_TRUE(model->message().isEmpty()) << model->message().toStdString();
  EXPECT_EQ(readFile(target), readFile(artifacts.txt));
}

TEST(ReportExport, ADeletedReportFolderOrAnUnwritablePlaceFailsWithTheSystemText) {
  ModelHarness h;
  auto model = h.make();
  auto artifacts = writeReportSet(h.temp.path(), kJobID, "md5");
  auto entry = entryFor(kJobID, artifacts.json);

  // The chosen folder does not exist.
  auto nowhere = h.temp / "gone" / "copy.pdf";
  // The panel may return a place whose parent folder is missing. The export does not create that
  // folder but fails.
  h.panels->saveAnswers = {nowhere};
  model->exportReport(entry, "pdf");
  // A failure on the writing side names the chosen target, whereas a missing original is reported
  // with the original's path.
  EXPECT_TRUE(
      model->message().startsWith(QString::fromUtf8("导出失败：") + QString::fromStdString(nowhere.string() + "：")))
      << model->message().toStdString();
  EXPECT_FALSE(std::filesystem::exists(nowhere));

  // The user removed the report folder: the proposal falls back to report.<format>.
  std::filesystem::remove_all(artifacts.json.parent_path());
  h.panels->saveAnswers = {h.temp / "copy.md5"};
  // The message of the first failure starts with the same words and would satisfy the check below
  // even if this export said nothing.
  model->setMessage({});
  model->exportReport(entry, "checksums");
  EXPECT_EQ(h.panels->shown.back().second, "Fennoway-4C1D2B3A.checksums");
  EXPECT_TRUE(model->message().startsWith(QString::fromUtf8("导出失败：")));
  // With the original gone, nothing may appear at the chosen place, although that folder is
  // writable.
  EXPECT_FALSE(std::filesystem::exists(h.temp / "copy.md5"));
}

TEST(ReportExport, TheHistoryIdentifierFindsItsEntry) {
  ModelHarness h;
  auto model = h.make();
  auto artifacts = writeReportSet(h.temp.path(), kJobID, "md5");
  // The wanted entry comes second, so a lookup that simply took the first one would fail.
  model->setHistory({ModelTesting::sampleEntry("OTHER", "已完成"), entryFor(kJobID, artifacts.json)});
  // The name has no extension, and the copy is expected under exactly this name with nothing
  // added.
  h.panels->saveAnswers = {h.temp / "log copy"};
  model->exportReport(QString::fromUtf8(kJobID), QStringLiteral("log"));
  EXPECT_EQ(readFile(h.temp / "log copy"), readFile(artifacts.log));
  // An identifier that no entry has does nothing.
  model->exportReport(QStringLiteral("NONE"), QStringLiteral("log"));
  // Still the one panel of the first export: the unknown identifier opened none.
  EXPECT_EQ(h.panels->shown.size(), 1u);
  EXPECT_TRUE(model->message().isEmpty());
}

}  // namespace
