// report.pdf: the report lines typeset on A4 pages (595 x 842 pt) with 42 pt margins, the title
// at a 28 pt pitch, body lines at 14 pt, empty lines as a 7 pt gap, long lines wrapped within
// 511 pt, and a footer with the page number on every page. Drawn with cairo and pango in
// "Noto Sans CJK SC" (Bold for the title), headless. Any thread: the lines are laid out on a
// few threads of its own and placed on pages on one more while the calling thread draws them;
// nothing is shared with other calls.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "PdfFileRelease.h"

namespace Quillmere {

// Hands the lines to draw, in order, to its argument, one call per line; the first is the title.
using PdfLineSource = std::function<void(const std::function<void(const std::string& line)>& draw)>;

// Draws the lines of `lines` into the file at `path`, created or replaced, as they come: no
// more of the document than a page is held. Throws ReportExporterError (pdfNotCreated) when
// the file cannot be opened or the drawing, writing or closing fails (a full disk); a partly
// written file is removed then.
void writeReportPdf(const PdfLineSource& lines, const std::filesystem::path& path);
// The same while the caller writes other files: the file is made and written only once
// `release` is released, and held in memory until then (see PdfFileRelease). When it is
// withdrawn the drawing stops and returns, and nothing is made or removed.
void writeReportPdf(const PdfLineSource& lines, const std::filesystem::path& path, PdfFileRelease* release);
// The same for lines in a list.
void writeReportPdf(const std::vector<std::string>& lines, const std::filesystem::path& path);

}  // namespace Quillmere
