// Which file of a past job's report folder a saved copy is made from ("pdf", "txt",
// "checksums", "mhl", "log") and the name the save panel proposes for it. The panel and the
// copy belong to the application. Pure functions except the listing one; any thread.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmere::ReportExport {

// The file a format selects, given the report folder's listing (names in the system's order):
// "log" gives "transfer.log"; "checksums" the first name beginning with "checksums.", "mhl"
// the first name whose extension is "mhl"; any other format, and those two when nothing
// matches, report.json's path with its extension replaced by the format text ("report.pdf",
// or "report.mhl", which does not exist).
std::filesystem::path selectArtifact(const std::filesystem::path& reportJson, std::string_view format,
                                     const std::vector<std::string>& listing);

// The same, listing the folder of `reportJson` itself; a listing error counts as an empty
// folder. Never throws for the file system.
std::filesystem::path selectArtifact(const std::filesystem::path& reportJson, std::string_view format);

// "Fennoway-" + the first 8 characters of the history identifier (all of it when shorter) +
// "." + the artefact's extension, for example "Fennoway-1F0C7A52.sha256".
std::string defaultFileName(std::string_view historyID, const std::filesystem::path& artifact);

}  // namespace Quillmere::ReportExport
