#include <cairo-pdf.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PdfGlyphLine.h"
#include "PdfTextLayout.h"

using namespace Quillmere;

namespace {

cairo_status_t appendTo(void* out, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(out)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// A one-page PDF of `lines`, one under the other, drawn as the report's body lines: each run
// in a cairo call of its own, or with the runs joined where placeGlyphLine joins them.
std::string pdfOf(const std::vector<std::string>& lines, bool joined, std::size_t& calls) {
  std::string pdf;
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(&appendTo, &pdf, 595, 842);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, "2026-01-01T00:00:00Z");
  cairo_t* cr = cairo_create(surface);
  PangoFontMap* fontMap = pango_cairo_font_map_new();
  PangoContext* context = pango_font_map_create_context(fontMap);
  pango_cairo_context_set_resolution(context, 72);
  pango_cairo_update_context(cr, context);
  {
    PdfTextLayout layout(context);
    PdfFontKeeper fonts;
    PdfShapedLines shaped;
    PdfPlacedLines placed;
    double y = 60;
    for (const std::string& text : lines) {
      PangoLayout* laidOut = layout.lay(text, PdfTextStyle::body);
      PdfRunSpan span;
      EXPECT_TRUE(shapeGlyphLine(pango_layout_get_line_readonly(laidOut, 0), pango_layout_get_text(laidOut), true,
                                 fonts, shaped, span))
          << text;
      if (joined) {
        placeGlyphLine(shaped, span, 42, y, placed, true);
      } else {
        for (std::size_t r = span.firstRun; r < span.firstRun + span.runCount; ++r)
          placeGlyphLine(shaped, PdfRunSpan{r, 1}, 42, y, placed, false);
      }
      y += 14;
    }
    cairo_set_source_rgba(cr, 0.1, 0.1, 0.1, 1);
    PdfGlyphDrawer(cr).draw(placed, PdfRunSpan{0, placed.runs.size()});
    calls = placed.runs.size();
    cairo_show_page(cr);
  }
  g_object_unref(context);
  g_object_unref(fontMap);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  EXPECT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
  cairo_surface_destroy(surface);
  return pdf;
}

}  // namespace

TEST(PdfGlyphLine, JoinedRunsMakeTheSamePdfAsRunsDrawnOneByOne) {
  // Lines of several fonts and scripts, right-to-left lines one after the other, a run of a
  // space alone (after right-to-left text), and a line whose only run has no glyph to draw (a
  // zero-width space).
  const std::vector<std::string> lines = {"1. copied · 4096 bytes · 已最终校验",
                                          "源：/Volumes/卡/DCIM/100CANON/IMG_0001.JPG",
                                          "SHA256：0f3a9c",
                                          "שלום עולם",
                                          "עולם ושלום",
                                          "line 6 目标 שלום end",
                                          "\u200B",
                                          "line 8 zero\u200Bwidth",
                                          "تصوير 目标",
                                          "Ελληνικά и кириллица"};
  std::size_t oneByOne = 0, joined = 0;
  const std::string expected = pdfOf(lines, false, oneByOne);
  const std::string actual = pdfOf(lines, true, joined);
  EXPECT_LT(joined, oneByOne);  // runs were joined
  EXPECT_TRUE(actual == expected) << "the joined runs changed the PDF";
}
