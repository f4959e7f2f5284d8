// The report lines laid out on A4 pages, as drawing steps for the PDF's surface: the title at a
// 28 pt pitch, body lines at 14 pt, empty lines as a 7 pt gap, long lines wrapped within 511 pt,
// and a footer with the page number on every page. Runs on a thread of its own, the only one
// that uses the pango context it is given until it has finished; the lines themselves are laid
// out by the layouters, each on a thread of its own.
#pragma once

#include <pango/pangocairo.h>

#include <vector>

#include "PdfLineLayout.h"
#include "PdfPageQueue.h"
#include "PdfPangoLines.h"
#include "ReportPdf.h"

namespace Quillmere {

// A4 in points, for the surface and the typesetter alike.
inline constexpr double kPdfPageWidth = 595;
inline constexpr double kPdfPageHeight = 842;

// Lays out every line `lines` hands over with `layouters` (see PdfLayoutPool), places them in
// pages, and passes the steps to `queue` a page at a time; the last step ends the last page.
// `context` lays out the footers, whose fonts `fonts` keeps; `pangoLines` the lines that pango
// must draw. `withText` keeps the text of every glyph run (the surface stores it). The
// layouters, `fonts` and `pangoLines` must outlive the drawing of the pages. Throws
// PdfPageQueue::Abandoned when the drawing side gives up, and whatever the line source throws.
void typesetPdfPages(PangoContext* context, PdfFontKeeper& fonts, PdfPangoLines& pangoLines,
                     const std::vector<PdfLineLayouter*>& layouters, const PdfLineSource& lines, bool withText,
                     PdfPageQueue& queue);

}  // namespace Quillmere
