/*
 * Turns lines laid out by pango into plain arrays of runs, glyphs, clusters and text, and draws
 * them with cairo directly. shapeGlyphLine appends one line to a store in pango units,
 * placeGlyphLine converts its span to page coordinates and joins neighbouring runs where it can,
 * and PdfGlyphDrawer::draw makes one cairo call for each placed run. A line these arrays cannot
 * express is refused during shaping and leaves nothing behind in the store.
 */
#include "PdfGlyphLine.h"

#include <algorithm>

namespace Quillmere {
namespace {

// A shape attribute puts a space or a drawing of the application's own in place of the glyphs,
// which an array of glyph indexes cannot express.
bool hasShapeAttribute(const PangoItem* item) {
  for (GSList* a = item->analysis.extra_attrs; a != nullptr; a = a->next)
    if (static_cast<PangoAttribute*>(a->data)->klass->type == PANGO_ATTR_SHAPE) return true;
  return false;
}

bool isUnknown(const PangoGlyphInfo& glyph) { return (glyph.glyph & PANGO_GLYPH_UNKNOWN_FLAG) != 0; }

// One cluster per run of text and glyphs that belong together, empty glyphs not counted: what
// the PDF needs to give every glyph its text back.
void addClusters(PangoGlyphItem* run, const char* text, bool backward, std::vector<cairo_text_cluster_t>& clusters) {
  PangoGlyphItemIter iter;
  if (!pango_glyph_item_iter_init_start(&iter, run, text)) return;
  do {
    cairo_text_cluster_t cluster;
    cluster.num_bytes = iter.end_index - iter.start_index;
    // In a right-to-left run the iterator walks down through the glyphs, so start_glyph is the
    // higher index and end_glyph lies one below the last glyph of the cluster.
    cluster.num_glyphs = backward ? iter.start_glyph - iter.end_glyph : iter.end_glyph - iter.start_glyph;
    // The bounds serve both directions: forward from 2 to 4 visits glyphs 2 and 3, backward from 5
    // to 3 visits 4 and 5.
    for (int i = std::min(iter.start_glyph, iter.end_glyph + 1); i < std::max(iter.start_glyph + 1, iter.end_glyph);
         ++i)
      if (run->glyphs->glyphs[i].glyph == PANGO_GLYPH_EMPTY) --cluster.num_glyphs;
    clusters.push_back(cluster);
  } while (pango_glyph_item_iter_next_cluster(&iter));
}

// cairo's test of a glyph's ink box, as it drops a call whose glyphs have none.
bool leavesInk(cairo_scaled_font_t* font, const PdfShapedGlyph& glyph) {
  const cairo_glyph_t one{glyph.index, 0, 0};
  cairo_text_extents_t extents;
  cairo_scaled_font_glyph_extents(font, &one, 1, &extents);
  return extents.width > 0 && extents.height > 0;
}

// The sizes of a store, to go back to when a line turns out to need pango.
struct StoreMark {
  explicit StoreMark(const PdfShapedLines& store)
      : runs(store.runs.size()),
        glyphs(store.glyphs.size()),
        clusters(store.clusters.size()),
        text(store.text.size()) {}
  // Shaping only appends, so cutting each array back to its old size removes exactly the
  // unfinished line.
  void restore(PdfShapedLines& store) const {
    store.runs.resize(runs);
    store.glyphs.resize(glyphs);
    store.clusters.resize(clusters);
    store.text.resize(text);
  }
  std::size_t runs, glyphs, clusters, text;
};

}  // namespace

// Fonts are compared by pointer and each is held once, so later steps can tell a change of font by
// comparing pointers too.
cairo_scaled_font_t* PdfFontKeeper::keep(cairo_scaled_font_t* font) {
  for (const ScaledFontRef& kept : fonts_)
    if (kept.get() == font) return font;
  fonts_.emplace_back(font);
  return font;
}

// On false the store is as it was before the call, but span may already have a new firstRun, so it
// must not be used.
bool shapeGlyphLine(PangoLayoutLine* line, const char* text, bool withText, PdfFontKeeper& fonts, PdfShapedLines& store,
                    PdfRunSpan& span) {
  const StoreMark mark(store);
  const auto fail = [&] {
    mark.restore(store);
    return false;
  };
  span.firstRun = store.runs.size();
  int lineOffset = 0;
  for (GSList* r = line->runs; r != nullptr; r = r->next) {
    auto* run = static_cast<PangoGlyphItem*>(r->data);
    const PangoItem* item = run->item;
    // A centred baseline needs a vertical shift that is not worked out here, so such a line is
    // refused as well.
    if (hasShapeAttribute(item) || (item->analysis.flags & PANGO_ANALYSIS_FLAG_CENTERED_BASELINE) != 0) return fail();
    cairo_scaled_font_t* font =
        pango_cairo_font_get_scaled_font(reinterpret_cast<PangoCairoFont*>(item->analysis.font));
    if (font == nullptr || cairo_scaled_font_status(font) != CAIRO_STATUS_SUCCESS) return fail();

    // lineOffset is the pen's place on the line: start_x_offset moves it before the run, the glyph
    // widths and end_x_offset after it.
    lineOffset += run->start_x_offset;
    PdfShapedRun& out = store.runs.emplace_back();
    out.font = fonts.keep(font);
    out.lineOffset = lineOffset;
    // Pango counts this offset upwards from the baseline while y grows downwards on the page,
    // hence the minus sign.
    out.rise = -run->y_offset;
    const PangoGlyphString* glyphs = run->glyphs;
    out.firstGlyph = store.glyphs.size();
    int position = 0;
    for (int i = 0; i < glyphs->num_glyphs; ++i) {
      const PangoGlyphInfo& glyph = glyphs->glyphs[i];
      if (glyph.glyph != PANGO_GLYPH_EMPTY) {
        // An unknown glyph carries a character code in place of a font's glyph index; pango draws
        // a box for it, which cairo's glyph calls cannot.
        if (isUnknown(glyph)) return fail();
        store.glyphs.push_back(
            PdfShapedGlyph{glyph.glyph, position + glyph.geometry.x_offset, glyph.geometry.y_offset});
      }
      // An empty glyph is not stored but still advances the pen: after widths of 600 and an empty
      // 300, the next glyph starts at 900.
      position += glyph.geometry.width;
    }
    out.glyphCount = store.glyphs.size() - out.firstGlyph;
    // Stops at the first glyph with ink, since one is enough for cairo to keep the call.
    for (std::size_t g = out.firstGlyph; g < store.glyphs.size() && !out.inked; ++g)
      out.inked = leavesInk(font, store.glyphs[g]);
    if (withText) {
      // An odd bidirectional level means right-to-left text.
      const bool backward = (item->analysis.level & 1) != 0;
      out.textStart = store.text.size();
      out.textLength = static_cast<std::size_t>(item->length);
      store.text.append(text + item->offset, out.textLength);
      out.firstCluster = store.clusters.size();
      addClusters(run, text, backward, store.clusters);
      out.clusterCount = store.clusters.size() - out.firstCluster;
      out.clusterFlags = backward ? CAIRO_TEXT_CLUSTER_FLAG_BACKWARD : cairo_text_cluster_flags_t(0);
    }
    lineOffset += pango_glyph_string_get_width(run->glyphs) + run->end_x_offset;
  }
  span.runCount = store.runs.size() - span.firstRun;
  return true;
}

void placeGlyphLine(const PdfShapedLines& from, PdfRunSpan span, double x, double y, PdfPlacedLines& to,
                    bool joinLast) {
  // joinLast decides only whether the first run may join what was placed before; each later run
  // may join the one ahead of it.
  bool joins = joinLast && !to.runs.empty();
  for (std::size_t r = span.firstRun; r < span.firstRun + span.runCount; ++r, joins = true) {
    const PdfShapedRun& run = from.runs[r];
    // The same operations in the same order as pango's renderer: the run's origin first, then
    // each glyph's offset from it.
    const double baseX = x + static_cast<double>(run.lineOffset) / PANGO_SCALE;
    // Pango units are 1/1024 of a page unit: a rise of 512 moves the run down by 0.5.
    const double baseY = y + static_cast<double>(run.rise) / PANGO_SCALE;
    const bool forward = run.clusterFlags == cairo_text_cluster_flags_t(0);
    PdfPlacedRun* last = joins ? &to.runs.back() : nullptr;
    // Backward runs stay apart, because their clusters count glyphs from the end and appending
    // would pair text with the wrong ones. So do runs without ink: cairo drops such a call, but
    // joined to an inked run their glyphs would reach the page.
    const bool joined = last != nullptr && last->font == run.font && last->clusterFlags == run.clusterFlags &&
                        forward && last->inked && run.inked;
    // emplace_back may move the runs, so last is good for use after this line only when the run
    // was joined.
    PdfPlacedRun& out = joined ? *last : to.runs.emplace_back();
    if (!joined) {
      out.font = run.font;
      out.inked = run.inked;
      out.firstGlyph = to.glyphs.size();
      out.firstCluster = to.clusters.size();
      out.textStart = to.text.size();
      out.clusterFlags = run.clusterFlags;
    }
    // Adding to the counts is enough for a joined run: the last run's glyphs, clusters and text
    // end where the arrays end, so what is appended follows on directly.
    out.glyphCount += run.glyphCount;
    for (std::size_t g = run.firstGlyph; g < run.firstGlyph + run.glyphCount; ++g) {
      const PdfShapedGlyph& glyph = from.glyphs[g];
      const double cx = baseX + static_cast<double>(glyph.offset) / PANGO_SCALE;
      const double cy = glyph.yOffset == 0 ? baseY : baseY + static_cast<double>(glyph.yOffset) / PANGO_SCALE;
      to.glyphs.push_back(cairo_glyph_t{glyph.index, cx, cy});
    }
    if (to.withText) {
      out.clusterCount += run.clusterCount;
      to.clusters.insert(to.clusters.end(), from.clusters.begin() + static_cast<std::ptrdiff_t>(run.firstCluster),
                         from.clusters.begin() + static_cast<std::ptrdiff_t>(run.firstCluster + run.clusterCount));
      out.textLength += run.textLength;
      to.text.append(from.text, run.textStart, run.textLength);
    }
  }
}

void PdfGlyphDrawer::draw(const PdfPlacedLines& lines, PdfRunSpan span) {
  // No cairo_save/cairo_restore around a run and no current point: neither reaches the page,
  // only the font and the glyphs of each run do.
  for (std::size_t r = span.firstRun; r < span.firstRun + span.runCount; ++r) {
    const PdfPlacedRun& run = lines.runs[r];
    // font_ remembers the font last set through this drawer, which holds only while nothing else
    // changes the font of cr_ between calls.
    if (run.font != font_) {
      cairo_set_scaled_font(cr_, run.font);
      font_ = run.font;
    }
    const cairo_glyph_t* glyphs = lines.glyphs.data() + run.firstGlyph;
    const int count = static_cast<int>(run.glyphCount);
    if (lines.withText)
      cairo_show_text_glyphs(cr_, lines.text.data() + run.textStart, static_cast<int>(run.textLength), glyphs, count,
                             lines.clusters.data() + run.firstCluster, static_cast<int>(run.clusterCount),
                             run.clusterFlags);
    else
      cairo_show_glyphs(cr_, glyphs, count);
  }
}

}  // namespace Quillmere
