// report.pdf: the report lines typeset on A4 pages (595 x 842 pt) with 42 pt margins, the title
// at a 28 pt pitch, body lines at 14 pt, empty lines as a 7 pt gap, long lines wrapped within
// 511 pt, and a footer with the page number on every page. Drawn with cairo and pango in
// "Noto Sans CJK SC" (Bold for the title), headless. Any thread; nothing is shared.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Quillmere {

// Draws `lines` (the first is the title) into the file at `path`, created or replaced.
// Throws ReportExporterError (pdfNotCreated) when the file cannot be opened or the drawing,
// writing or closing fails (a full disk); a partly written file is removed then.
void writeReportPdf(const std::vector<std::string>& lines, const std::filesystem::path& path);

}  // namespace Quillmere
