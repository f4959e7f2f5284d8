/*
 * Checks how a report file is found and named for export: a format becomes a path beside
 * report.json, and a job id with that path becomes a suggested file name. The first two tests use
 * fixed lists and paths; the last writes real report sets and lets the selection read the folder
 * itself.
 */
#include <gtest/gtest.h>

#include "ReportFixtures.h"
#include "Reports/ReportExportSelection.h"
#include "Reports/ReportExporter.h"
#include "TempDir.h"

using namespace Quillmere;
using TestSupport::TempDir;

TEST(ReportExportSelection, FormatSelectsTheFile) {
  const std::filesystem::path json = "/state/Reports/ID/report.json";
  const std::vector<std::string> listing = {"report.json", "transfer.log", "checksums.md5", "verified.mhl",
                                            "report.pdf"};
  // Near misses: a name that is only an extension, and one with another character where the dot
  // belongs. Neither may be picked, so checksums and mhl fall back to report.checksums and
  // report.mhl.
  const std::vector<std::string> bare = {"report.json", ".mhl", "checksumsXmd5"};
  struct Case {
    const char* format;
    const std::vector<std::string>* listing;
    const char* file;
  };
  // The txt and log names do not depend on the listing: report.txt is absent from the one passed
  // with it, and so is transfer.log.
  const Case cases[] = {
      {"pdf", &listing, "/state/Reports/ID/report.pdf"},   {"txt", &listing, "/state/Reports/ID/report.txt"},
      {"log", &bare, "/state/Reports/ID/transfer.log"},    {"checksums", &listing, "/state/Reports/ID/checksums.md5"},
      {"mhl", &listing, "/state/Reports/ID/verified.mhl"}, {"checksums", &bare, "/state/Reports/ID/report.checksums"},
      {"mhl", &bare, "/state/Reports/ID/report.mhl"},      {"json", &bare, "/state/Reports/ID/report.json"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReportExport::selectArtifact(json, c.format, *c.listing), c.file) << c.format;
}

TEST(ReportExportSelection, DefaultNames) {
  struct Case {
    const char* id;
    const char* file;
    const char* name;
  };
  // The name takes the id's first eight characters and the file's own extension; a shorter id such
  // as ABC stays whole.
  const Case cases[] = {
      {"6F1D2C3B-4A5E-4F60-8A7B-9C0D1E2F3A4B", "/r/report.pdf", "Fennoway-6F1D2C3B.pdf"},
      {"6F1D2C3B-4A5E-4F60-8A7B-9C0D1E2F3A4B", "/r/checksums.sha256", "Fennoway-6F1D2C3B.sha256"},
      {"6F1D2C3B-4A5E-4F60-8A7B-9C0D1E2F3A4B", "/r/checksums.txt", "Fennoway-6F1D2C3B.txt"},
      {"6F1D2C3B-4A5E-4F60-8A7B-9C0D1E2F3A4B", "/r/report.mhl", "Fennoway-6F1D2C3B.mhl"},
      {"6F1D2C3B-4A5E-4F60-8A7B-9C0D1E2F3A4B", "/r/transfer.log", "Fennoway-6F1D2C3B.log"},
      {"ABC", "/r/report.txt", "Fennoway-ABC.txt"},
      {"任务一二三四五六七八", "/r/report.txt", "Fennoway-任务一二三四五六.txt"},  // characters, not bytes
  };
  for (const auto& c : cases) EXPECT_EQ(ReportExport::defaultFileName(c.id, c.file), c.name) << c.id;
}

TEST(ReportExportSelection, ListsTheWrittenFolder) {
  TempDir temp;
  auto completed = ReportExporter::write(ReportTests::completedJob(), temp / "Reports");
  auto manifest = ReportExport::selectArtifact(completed.json, "checksums");
  EXPECT_EQ(manifest, completed.checksums);
  EXPECT_EQ(ReportExport::defaultFileName(ReportTests::completedJob().id, manifest), "Fennoway-6F1D2C3B.sha256");
  // A job without a list: the selection names a file that does not exist.
  auto mhl = ReportExport::selectArtifact(completed.json, "mhl");
  EXPECT_EQ(mhl, completed.json.parent_path() / "report.mhl");
  EXPECT_FALSE(std::filesystem::exists(mhl));

  // One row of this job has no hash, and the manifest's name ends in .txt although the job
  // verifies with md5.
  auto failed = ReportExporter::write(ReportTests::failedJob(), temp / "Reports");
  EXPECT_EQ(ReportExport::defaultFileName(ReportTests::failedJob().id,
                                          ReportExport::selectArtifact(failed.json, "checksums")),
            "Fennoway-0B7E5A19.txt");

  // A folder the user deleted lists as empty.
  EXPECT_EQ(ReportExport::selectArtifact(temp / "gone" / "report.json", "checksums"),
            temp / "gone" / "report.checksums");
}
