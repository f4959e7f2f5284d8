/*
 * Runs the report exporter on made-up jobs in temporary folders and checks what the job's own
 * folder holds afterwards, whether the write returned or threw. Several tests write a full set
 * first, then block one file or limit file sizes, write the same job again and compare what is on
 * disk with the first run. Two error types are told apart: ReportExporterError for a bad task
 * identifier or a PDF that cannot be created, FileSystemError with the path concerned for the
 * other files and folders.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "CommandRunner.h"
#include "FileSizeLimit.h"
#include "ReportFixtures.h"
#include "Reports/ReportErrors.h"
#include "Reports/ReportExporter.h"
#include "SyntheticReportJob.h"
#include "TempDir.h"

using namespace Quillmere;
using TestSupport::readFile;
using TestSupport::TempDir;
using TestSupport::writeFile;

namespace {

// Sorted because a directory iterator gives names in no fixed order, while the tests compare with
// literal lists. Names that start with a dot are listed too, which is how a leftover temporary
// shows up.
std::vector<std::string> folderNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// A completed MD5 job over one real copy, so that it gets an MHL list.
ReportInput md5JobWithCopy(const TempDir& temp) {
  ReportInput input = ReportTests::completedJob();
  auto copy = temp / "dest" / "A001.MP4";
  TestSupport::writePatternFile(copy, 4096);
  input.verification = "md5";
  // The digest comes from the md5sum tool run over the copy, not from a made-up string, so path,
  // size and hash all agree with the file on disk.
  input.records = {ReportTests::row("/card/A001.MP4", copy.string(), 4096, "copied", "md5",
                                    ReportTests::toolDigest("md5sum", copy))};
  // Has to match the single row above, or the job would no longer count as complete.
  input.expectedFileCopies = 1;
  return input;
}

}  // namespace

TEST(ReportWriter, RefusesInvalidTaskIdentifiersBeforeTouchingDisk) {
  // The identifier becomes the name of a folder below the reports folder: "." would name that
  // folder itself, ".." its parent, and "a/b" a nested one. The last entry passes its length,
  // since a plain literal would end at the NUL and arrive as "a".
  const std::string ids[] = {"", ".", "..", "a/b", "/", "a\\b", std::string("a\0b", 3)};
  for (const auto& id : ids) {
    TempDir temp;
    ReportInput input = ReportTests::completedJob();
    input.id = id;
    try {
      ReportExporter::write(input, temp / "Reports");
      // Records the failure without leaving the test, so the remaining identifiers are still
      // tried.
      ADD_FAILURE() << "accepted " << id;
    } catch (const ReportExporterError& error) {
      EXPECT_EQ(error.code(), ReportExporterError::Code::invalidTaskIdentifier);
      EXPECT_STREQ(error.what(), "无效的报告任务编号");
    }
    // Not even the parent folder may exist, so the check has to come before any folder is created.
    EXPECT_FALSE(std::filesystem::exists(temp / "Reports")) << id;
  }
}

TEST(ReportWriter, WritesTheSetIntoTheJobsFolder) {
  TempDir temp;
  ReportInput input = md5JobWithCopy(temp);
  // Neither "State" nor "Reports" exists yet; the exporter creates the whole chain.
  auto artifacts = ReportExporter::write(input, temp / "State" / "Reports");
  const auto folder = temp / "State" / "Reports" / input.id;
  EXPECT_EQ(artifacts, (ReportArtifacts{folder / "report.json", folder / "report.txt", folder / "checksums.md5",
                                        folder / "report.pdf", folder / "verified.mhl", folder / "transfer.log"}));
  // No temporaries are left.
  EXPECT_EQ(folderNames(folder), (std::vector<std::string>{"checksums.md5", "report.json", "report.pdf", "report.txt",
                                                           "transfer.log", "verified.mhl"}));
  EXPECT_TRUE(nlohmann::json::parse(readFile(artifacts.json))["completedScopeVerified"].get<bool>());
}

// The second write has to remove three files: the MD5 manifest and MHL list of the first run, and
// the planted SHA-256 manifest. A file whose name is not one of the report's own has to survive.
TEST(ReportWriter, RewriteRemovesWhatNoLongerApplies) {
  TempDir temp;
  ReportInput input = md5JobWithCopy(temp);
  const auto folder = temp / "Reports" / input.id;
  ReportExporter::write(input, temp / "Reports");
  writeFile(folder / "checksums.sha256", "left by an earlier run\n");
  writeFile(folder / "notes.txt", "the user's own file\n");

  // The job ran on and failed: no verified rows, so no MHL list and "checksums.txt".
  input.status = "failed";
  input.error = "目标剩余空间不足：/Volumes/Archive";
  auto artifacts = ReportExporter::write(input, temp / "Reports");
  EXPECT_FALSE(artifacts.mhl);
  EXPECT_EQ(artifacts.checksums, folder / "checksums.txt");
  EXPECT_EQ(folderNames(folder), (std::vector<std::string>{"checksums.txt", "notes.txt", "report.json", "report.pdf",
                                                           "report.txt", "transfer.log"}));
  EXPECT_NE(readFile(artifacts.log).find("error=\"目标剩余空间不足：/Volumes/Archive\""), std::string::npos);
}

TEST(ReportWriter, OldManifestStaysWhenTheNewOneCannotBeWritten) {
  TempDir temp;
  ReportInput input = md5JobWithCopy(temp);
  const auto folder = temp / "Reports" / input.id;
  std::filesystem::create_directories(folder);
  // A manifest under another algorithm's name, which a successful write would remove as stale. It
  // may go only once its replacement is in place, or a failed write would leave the job with no
  // manifest at all.
  writeFile(folder / "checksums.sha256", "previous manifest\n");
  std::filesystem::create_directory(folder / "checksums.md5");  // the new manifest cannot replace a folder
  writeFile(folder / "checksums.md5" / "keep", "");

  try {
    ReportExporter::write(input, temp / "Reports");
    FAIL() << "no error";
  } catch (const FileSystemError& error) {
    EXPECT_EQ(std::string(error.what()), (folder / "checksums.md5").string() + "：Is a directory");
  }
  EXPECT_EQ(readFile(folder / "checksums.sha256"), "previous manifest\n");
}

// Shows the order of the set: report.json is replaced before report.txt fails, and transfer.log is
// not reached. The folder is then a mix of new and old files, but each one is whole.
TEST(ReportWriter, FailureMidwayKeepsEarlierFilesAndLeavesNoTemporary) {
  TempDir temp;
  ReportInput input = ReportTests::completedJob();
  const auto folder = temp / "Reports" / input.id;
  ReportExporter::write(input, temp / "Reports");
  const std::string oldLog = readFile(folder / "transfer.log");

  input.status = "cancelled";
  input.error = "任务已取消；已完成文件保留，重新导入会复核，未完成临时文件已清理。";
  std::filesystem::remove(folder / "report.txt");
  std::filesystem::create_directory(folder / "report.txt");
  // The file inside keeps the folder from being empty, so neither a rename over it nor a plain
  // removal can clear the way.
  writeFile(folder / "report.txt" / "keep", "");
  EXPECT_THROW(ReportExporter::write(input, temp / "Reports"), FileSystemError);

  EXPECT_NE(readFile(folder / "report.json").find("\"status\": \"cancelled\""), std::string::npos);
  EXPECT_EQ(readFile(folder / "transfer.log"), oldLog);
  for (const auto& name : folderNames(folder)) EXPECT_FALSE(name.starts_with(".")) << name;
}

TEST(ReportWriter, AFullDiskPartWayThroughAFileKeepsItsOldContent) {
  TempDir temp;
  ReportInput input = ReportTests::syntheticJob(2000);
  const auto folder = temp / "Reports" / input.id;
  ReportExporter::write(input, temp / "Reports");
  const std::string oldJson = readFile(folder / "report.json");
  ASSERT_GT(oldJson.size(), std::size_t{600'000});  // several pieces of the writer's buffer

  // Writes beyond 384 KiB fail with EFBIG: the first pieces of report.json reach its
  // temporary, a later one does not.
  input.status = "failed";
  // Carried out of the block so that the checks below run after the limit has ended.
  std::optional<FileSystemError> failure;
  {
    ReportTests::FileSizeLimit limit(384 * 1024);
    ASSERT_TRUE(limit.active());
    try {
      ReportExporter::write(input, temp / "Reports");
    } catch (const FileSystemError& error) {
      failure = error;
    }
  }
  ASSERT_TRUE(failure) << "no error";
  // The error names the final file, not the temporary that the failed write went to.
  EXPECT_EQ(failure->path(), folder / "report.json");
  EXPECT_EQ(failure->errorNumber(), EFBIG);
  EXPECT_EQ(readFile(folder / "report.json"), oldJson);
  for (const auto& name : folderNames(folder)) EXPECT_FALSE(name.starts_with(".")) << name;
}

TEST(ReportWriter, PdfFailureComesLastAsCodeTwo) {
  TempDir temp;
  ReportInput input = ReportTests::completedJob();
  const auto folder = temp / "Reports" / input.id;
  std::filesystem::create_directories(folder);
  // The link's target does not exist, so following the link would create "elsewhere.pdf"; the
  // check after the write looks for just that.
  std::filesystem::create_symlink(temp / "elsewhere.pdf", folder / "report.pdf");  // opened without following
  try {
    ReportExporter::write(input, temp / "Reports");
    FAIL() << "no error";
  } catch (const ReportExporterError& error) {
    EXPECT_EQ(error.code(), ReportExporterError::Code::pdfNotCreated);
  }
  EXPECT_FALSE(std::filesystem::exists(temp / "elsewhere.pdf"));
  // The other files are complete although the call threw: a PDF failure does not undo them.
  for (const char* name : {"report.json", "report.txt", "checksums.sha256", "transfer.log"})
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / name)) << name;
}

TEST(ReportWriter, UnwritableReportsFolderIsTheSystemsError) {
  TempDir temp;
  writeFile(temp / "Reports", "a file where the folder should be");
  try {
    ReportExporter::write(ReportTests::completedJob(), temp / "Reports");
    FAIL() << "no error";
  } catch (const FileSystemError& error) {
    const auto folder = temp / "Reports" / ReportTests::completedJob().id;
    // The path in the message is the job's folder, the one being created, and not the plain file
    // "Reports" that stands in its way.
    EXPECT_EQ(std::string(error.what()), folder.string() + "：Not a directory");
  }
}

TEST(ReportWriter, AFileThatFailsBesideThePdfLeavesTheOldPdfAsItWas) {
  // The PDF is drawn while the other files are written; a failure of any of them must leave
  // the set as it leaves it when the PDF comes last: the old PDF untouched, no temporary.
  for (const char* failing : {"report.json", "report.txt", "transfer.log"}) {
    SCOPED_TRACE(failing);
    TempDir temp;
    ReportInput input = ReportTests::syntheticJob(2000);
    const auto folder = temp / "Reports" / input.id;
    ReportExporter::write(input, temp / "Reports");
    const std::string oldPdf = readFile(folder / "report.pdf");
    // The time is compared as well as the bytes, since a PDF replaced by an identical one would
    // pass a comparison of content alone.
    const auto oldPdfTime = std::filesystem::last_write_time(folder / "report.pdf");

    input.status = "failed";
    std::filesystem::remove(folder / failing);
    std::filesystem::create_directory(folder / failing);  // cannot be replaced
    writeFile(folder / failing / "keep", "");
    try {
      ReportExporter::write(input, temp / "Reports");
      FAIL() << "no error";
    } catch (const FileSystemError& error) {
      // The caller has to get the error of the blocked file itself, not one about the PDF that was
      // being drawn beside it.
      EXPECT_EQ(error.path(), folder / failing);
    }
    EXPECT_EQ(readFile(folder / "report.pdf"), oldPdf);
    EXPECT_EQ(std::filesystem::last_write_time(folder / "report.pdf"), oldPdfTime);
    for (const auto& name : folderNames(folder)) EXPECT_FALSE(name.starts_with(".")) << name;
  }
}
