// Laid-out lines of the PDF as plain data, in two steps. Shaped: per run of a pango line its
// cairo font, its text, its glyphs at their offsets from the line's start in pango units and
// the clusters that tie glyphs to text, taken on a thread that lays out, before the line has a
// place on a page. Placed: the same glyphs at their page positions, computed from the offsets
// exactly as pango's own cairo renderer computes them for the line at that origin, so that
// every coordinate in the page is the same number; drawn by cairo on the thread that owns the
// surface. Many lines share one store of each kind, so that a page costs a few allocations.
#pragma once

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstddef>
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

// Keeps every cairo font its owner's lines use alive for as long as it lives, so that the
// lines themselves name their fonts by plain pointers. A document has a handful of fonts.
class PdfFontKeeper {
 public:
  cairo_scaled_font_t* keep(cairo_scaled_font_t* font);

 private:
  std::vector<ScaledFontRef> fonts_;
};

// A run's glyphs, clusters and text are its stretches of its store's arrays.
struct PdfShapedRun {
  cairo_scaled_font_t* font = nullptr;
  int lineOffset = 0;  // pango units from the line's start to the run's
  int rise = 0;        // pango units the run's baseline lies below the line's (-y_offset)
  std::size_t firstGlyph = 0, glyphCount = 0;
  std::size_t firstCluster = 0, clusterCount = 0;  // none when the surface keeps no text
  std::size_t textStart = 0, textLength = 0;       // the run's UTF-8 text
  cairo_text_cluster_flags_t clusterFlags = cairo_text_cluster_flags_t(0);
  // A glyph of the run leaves ink. cairo drops a call whose glyphs leave none (spaces only),
  // text and all, so such a run must be drawn alone.
  bool inked = false;
};

struct PdfShapedGlyph {
  unsigned long index = 0;
  int offset = 0;   // pango units from the run's start (position and x offset)
  int yOffset = 0;  // pango units
};

struct PdfShapedLines {
  std::vector<PdfShapedRun> runs;
  std::vector<PdfShapedGlyph> glyphs;
  std::vector<cairo_text_cluster_t> clusters;
  std::string text;
};

// The runs of one line in its store.
struct PdfRunSpan {
  std::size_t firstRun = 0, runCount = 0;
};

// Appends the glyphs of `line` (of a layout whose text is `text`) to `store`, its fonts kept by
// `fonts`; `withText` keeps the runs' texts and clusters for a surface that stores text. False,
// with `store` as it was, when a glyph has no font that draws it (pango then draws a box of its
// own; the line must be drawn by pango_cairo_show_layout_line).
bool shapeGlyphLine(PangoLayoutLine* line, const char* text, bool withText, PdfFontKeeper& fonts, PdfShapedLines& store,
                    PdfRunSpan& span);

struct PdfPlacedRun {
  cairo_scaled_font_t* font = nullptr;
  bool inked = false;
  std::size_t firstGlyph = 0, glyphCount = 0;
  std::size_t firstCluster = 0, clusterCount = 0;
  std::size_t textStart = 0, textLength = 0;
  cairo_text_cluster_flags_t clusterFlags = cairo_text_cluster_flags_t(0);
};

struct PdfPlacedLines {
  bool withText = true;  // drawn with their texts and clusters
  std::vector<PdfPlacedRun> runs;
  std::vector<cairo_glyph_t> glyphs;
  std::vector<cairo_text_cluster_t> clusters;
  std::string text;
};

// Appends the line `span` of `from` to `to` with its left baseline end at (x, y). A run joins
// the run before it where one call of cairo_show_text_glyphs draws both as two calls one after
// the other do: the same font, both drawn forward, both inked (see PdfShapedRun). Runs of one
// line may always join; the line's first run joins the last one of `to` only when `joinLast`
// (nothing is drawn between them).
void placeGlyphLine(const PdfShapedLines& from, PdfRunSpan span, double x, double y, PdfPlacedLines& to, bool joinLast);

// Draws placed lines as pango_cairo_show_layout_line draws their pango lines. It sets the
// cairo font of a run only when it differs from the one it set last: forget() when something
// else (pango) may have set another.
class PdfGlyphDrawer {
 public:
  explicit PdfGlyphDrawer(cairo_t* cr) : cr_(cr) {}
  void draw(const PdfPlacedLines& lines, PdfRunSpan span);
  void forget() { font_ = nullptr; }

 private:
  cairo_t* cr_;
  cairo_scaled_font_t* font_ = nullptr;
};

}  // namespace Quillmere
