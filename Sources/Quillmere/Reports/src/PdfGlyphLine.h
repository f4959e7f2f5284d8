// One laid-out line of the PDF as plain data: per run of the line its cairo font, its text, its
// glyphs at their page positions and the clusters that tie glyphs to text. Taken from a pango
// line on the thread that lays out, drawn by cairo on the thread that owns the surface, so that
// the two work at once and neither touches the other's objects. The glyphs, positions and text
// are those pango's own cairo renderer would draw for the line at the same origin.
#pragma once

#include <cairo.h>
#include <pango/pangocairo.h>

#include <memory>
#include <string>
#include <vector>

namespace Quillmere {

// A counted reference to a cairo font; cairo fonts may be shared between threads.
class ScaledFontRef {
 public:
  explicit ScaledFontRef(cairo_scaled_font_t* font) : font_(cairo_scaled_font_reference(font)) {}
  ScaledFontRef(const ScaledFontRef& other) : font_(cairo_scaled_font_reference(other.font_)) {}
  ScaledFontRef& operator=(const ScaledFontRef&) = delete;
  ~ScaledFontRef() { cairo_scaled_font_destroy(font_); }
  cairo_scaled_font_t* get() const { return font_; }

 private:
  cairo_scaled_font_t* font_;
};

// A run's glyphs, clusters and text are its stretches of the line's arrays.
struct PdfGlyphRun {
  ScaledFontRef font;
  std::size_t firstGlyph = 0, glyphCount = 0;
  std::size_t firstCluster = 0, clusterCount = 0;  // none when the surface keeps no text
  std::size_t textStart = 0, textLength = 0;       // the run's UTF-8 text
  cairo_text_cluster_flags_t clusterFlags = cairo_text_cluster_flags_t(0);
};

struct PdfGlyphLine {
  double x = 0, y = 0;   // the baseline's left end
  bool withText = true;  // drawn with its text and clusters
  std::vector<PdfGlyphRun> runs;
  std::vector<cairo_glyph_t> glyphs;
  std::vector<cairo_text_cluster_t> clusters;
  std::string text;
};

// The glyphs of `line` (of a layout whose text is `text`) with its left baseline end at (x, y);
// `withText` keeps the runs' texts and clusters for a surface that stores text. Nothing when a
// glyph has no font that draws it (pango then draws a box of its own; the line must be drawn by
// pango_cairo_show_layout_line).
std::shared_ptr<const PdfGlyphLine> captureGlyphLine(PangoLayoutLine* line, const char* text, double x, double y,
                                                     bool withText);

// Draws `line` as pango_cairo_show_layout_line draws its pango line at (x, y).
void drawGlyphLine(cairo_t* cr, const PdfGlyphLine& line);

}  // namespace Quillmere
