#include <exception>
#include <string_view>
#include <system_error>
#include <thread>

#include "ChecksumManifest.h"
#include "MhlList.h"
#include "ReportDocument.h"
#include "ReportFileSystem.h"
#include "ReportLines.h"
#include "ReportOutput.h"
#include "ReportPdf.h"
#include "Reports/ReportErrors.h"
#include "Reports/ReportExporter.h"
#include "TransferLog.h"

namespace Quillmere::ReportExporter {
namespace {

bool validTaskIdentifier(std::string_view id) {
  if (id.empty() || id == "." || id == "..") return false;
  return id.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

constexpr std::string_view kManifestPrefix = "checksums.";

// Replaces `target` with the text `write` appends, as ReportFileSystem::writeAtomically does,
// without holding the whole text.
template <typename Write>
void writeReportFile(const std::filesystem::path& target, const Write& write) {
  DurableReportFile file(target);
  write(file);
  file.commit();
}

}  // namespace

ReportArtifacts write(const ReportInput& input, const std::filesystem::path& reportsDirectory) {
  if (!validTaskIdentifier(input.id)) throw ReportExporterError(ReportExporterError::Code::invalidTaskIdentifier);

  const std::filesystem::path folder = reportsDirectory / input.id;
  ReportFileSystem::createDirectories(folder);

  ReportArtifacts artifacts;
  artifacts.json = folder / "report.json";
  artifacts.txt = folder / "report.txt";
  artifacts.checksums = folder / checksumManifestName(input);
  artifacts.log = folder / "transfer.log";
  artifacts.pdf = folder / "report.pdf";
  const std::filesystem::path mhlPath = folder / "verified.mhl";

  const MhlCreator creator = MhlCreator::current();
  const std::vector<MhlItem> mhlItems = qualifyingMhlItems(input, creator);
  const ReportDocument document = makeReportDocument(input, static_cast<std::int64_t>(mhlItems.size()));
  const ReportLineCounts counts{document.copiedCount,           document.skippedCount,
                                document.conflictSkippedCount,  document.contentVerifiedCount,
                                document.uncompletedFileCopies, document.mhlIncludedCount};

  // Every file but the PDF, in order; the first failure ends the set there.
  const auto writeTextFiles = [&] {
    writeReportFile(artifacts.json, [&](ReportOutput& out) { writeReportJson(document, out); });
    writeReportFile(artifacts.txt, [&](ReportOutput& out) {
      emitReportLines(input, counts, [&out](const std::string& line) { out << line << "\n"; });
    });

    writeReportFile(artifacts.checksums, [&](ReportOutput& out) { writeChecksumManifest(input, out); });
    // Only now that the new manifest is in place: removing the old one first would leave the
    // folder without any manifest if writing the new one failed.
    const std::string manifestName = artifacts.checksums.filename().string();
    for (const auto& name : ReportFileSystem::listDirectory(folder)) {
      if (name.starts_with(kManifestPrefix) && name != manifestName) ReportFileSystem::removeFile(folder / name);
    }

    writeReportFile(artifacts.log, [&](ReportOutput& out) { writeTransferLog(input, out); });

    if (!mhlItems.empty()) {
      writeReportFile(mhlPath, [&](ReportOutput& out) { writeMhl(input, mhlItems, creator, out); });
      artifacts.mhl = mhlPath;
    } else if (ReportFileSystem::exists(mhlPath)) {
      ReportFileSystem::removeFile(mhlPath);
    }
  };
  // The lines are made again rather than kept: a large job's lines would hold more memory
  // than all of its records.
  const PdfLineSource pdfLines = [&](const ReportLineSink& line) { emitReportLines(input, counts, line); };

  // The PDF takes longest: it is drawn while another thread writes the other files, and its
  // file is made only once they are all in place (see PdfFileRelease), so that the files are
  // replaced in the same order, and fail the same way, as when written one after the other.
  PdfFileRelease release;
  std::exception_ptr textFailure;
  std::thread textFiles;
  try {
    textFiles = std::thread([&] {
      try {
        writeTextFiles();
        release.release();
      } catch (...) {
        textFailure = std::current_exception();
        release.withdraw();
      }
    });
  } catch (const std::system_error&) {
    writeTextFiles();  // no thread to be had: one after the other
    writeReportPdf(pdfLines, artifacts.pdf);
    return artifacts;
  }
  std::exception_ptr pdfFailure;
  try {
    writeReportPdf(pdfLines, artifacts.pdf, &release);
  } catch (...) {
    pdfFailure = std::current_exception();
  }
  textFiles.join();
  // The other files come first, as their failure would have left the PDF unwritten.
  if (textFailure) std::rethrow_exception(textFailure);
  if (pdfFailure) std::rethrow_exception(pdfFailure);
  return artifacts;
}

}  // namespace Quillmere::ReportExporter
