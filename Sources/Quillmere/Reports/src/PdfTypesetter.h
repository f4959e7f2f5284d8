// The report lines laid out on A4 pages, as drawing steps for the PDF's surface: the title at a
// 28 pt pitch, body lines at 14 pt, empty lines as a 7 pt gap, long lines wrapped within 511 pt,
// and a footer with the page number on every page. Runs on a thread of its own, the only one
// that uses the pango context it is given until it has finished.
#pragma once

#include <pango/pangocairo.h>

#include "PdfPageQueue.h"
#include "ReportPdf.h"

namespace Quillmere {

// A4 in points, for the surface and the typesetter alike.
inline constexpr double kPdfPageWidth = 595;
inline constexpr double kPdfPageHeight = 842;

// Lays out every line `lines` hands over, in pages, and passes the steps to `queue` a page at a
// time; the last step ends the last page. `withText` keeps the text of every glyph run (the
// surface stores it). Throws PdfPageQueue::Abandoned when the drawing side gives up, and
// whatever the line source throws.
void typesetPdfPages(PangoContext* context, const PdfLineSource& lines, bool withText, PdfPageQueue& queue);

}  // namespace Quillmere
