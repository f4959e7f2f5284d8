#include "PdfGlyphLine.h"

#include <algorithm>

namespace Quillmere {
namespace {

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
    cluster.num_glyphs = backward ? iter.start_glyph - iter.end_glyph : iter.end_glyph - iter.start_glyph;
    for (int i = std::min(iter.start_glyph, iter.end_glyph + 1); i < std::max(iter.start_glyph + 1, iter.end_glyph);
         ++i)
      if (run->glyphs->glyphs[i].glyph == PANGO_GLYPH_EMPTY) --cluster.num_glyphs;
    clusters.push_back(cluster);
  } while (pango_glyph_item_iter_next_cluster(&iter));
}

}  // namespace

std::shared_ptr<const PdfGlyphLine> captureGlyphLine(PangoLayoutLine* line, const char* text, double x, double y,
                                                     bool withText) {
  auto captured = std::make_shared<PdfGlyphLine>();
  captured->x = x;
  captured->y = y;
  captured->withText = withText;
  // Positions in pango units along the line, turned into points exactly as pango's renderer
  // does, so that every coordinate in the page is the same number.
  int lineOffset = 0;
  for (GSList* r = line->runs; r != nullptr; r = r->next) {
    auto* run = static_cast<PangoGlyphItem*>(r->data);
    const PangoItem* item = run->item;
    if (hasShapeAttribute(item) || (item->analysis.flags & PANGO_ANALYSIS_FLAG_CENTERED_BASELINE) != 0) return nullptr;
    cairo_scaled_font_t* font =
        pango_cairo_font_get_scaled_font(reinterpret_cast<PangoCairoFont*>(item->analysis.font));
    if (font == nullptr || cairo_scaled_font_status(font) != CAIRO_STATUS_SUCCESS) return nullptr;

    lineOffset += run->start_x_offset;
    const double baseX = x + static_cast<double>(lineOffset) / PANGO_SCALE;
    const double baseY = y + static_cast<double>(-run->y_offset) / PANGO_SCALE;
    PdfGlyphRun& out = captured->runs.emplace_back(PdfGlyphRun{ScaledFontRef(font)});
    const PangoGlyphString* glyphs = run->glyphs;
    out.firstGlyph = captured->glyphs.size();
    int position = 0;
    for (int i = 0; i < glyphs->num_glyphs; ++i) {
      const PangoGlyphInfo& glyph = glyphs->glyphs[i];
      if (glyph.glyph != PANGO_GLYPH_EMPTY) {
        if (isUnknown(glyph)) return nullptr;
        const double cx = baseX + static_cast<double>(position + glyph.geometry.x_offset) / PANGO_SCALE;
        const double cy =
            glyph.geometry.y_offset == 0 ? baseY : baseY + static_cast<double>(glyph.geometry.y_offset) / PANGO_SCALE;
        captured->glyphs.push_back(cairo_glyph_t{glyph.glyph, cx, cy});
      }
      position += glyph.geometry.width;
    }
    out.glyphCount = captured->glyphs.size() - out.firstGlyph;
    if (withText) {
      const bool backward = (item->analysis.level & 1) != 0;
      out.textStart = captured->text.size();
      out.textLength = static_cast<std::size_t>(item->length);
      captured->text.append(text + item->offset, out.textLength);
      out.firstCluster = captured->clusters.size();
      addClusters(run, text, backward, captured->clusters);
      out.clusterCount = captured->clusters.size() - out.firstCluster;
      out.clusterFlags = backward ? CAIRO_TEXT_CLUSTER_FLAG_BACKWARD : cairo_text_cluster_flags_t(0);
    }
    lineOffset += pango_glyph_string_get_width(run->glyphs) + run->end_x_offset;
  }
  return captured;
}

void drawGlyphLine(cairo_t* cr, const PdfGlyphLine& line) {
  cairo_move_to(cr, line.x, line.y);
  for (const PdfGlyphRun& run : line.runs) {
    cairo_save(cr);
    cairo_set_scaled_font(cr, run.font.get());
    const cairo_glyph_t* glyphs = line.glyphs.data() + run.firstGlyph;
    const int count = static_cast<int>(run.glyphCount);
    if (line.withText)
      cairo_show_text_glyphs(cr, line.text.data() + run.textStart, static_cast<int>(run.textLength), glyphs, count,
                             line.clusters.data() + run.firstCluster, static_cast<int>(run.clusterCount),
                             run.clusterFlags);
    else
      cairo_show_glyphs(cr, glyphs, count);
    cairo_restore(cr);
  }
  // pango leaves the current point where the line began.
  cairo_move_to(cr, line.x, line.y);
}

}  // namespace Quillmere
