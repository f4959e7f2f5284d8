#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <string>
#include <vector>

#include "PdfTextLayout.h"

using namespace Quillmere;

namespace {

// Everything of a pango line that the PDF takes from it: per run its text, font, level and
// offsets, and per glyph its index, advance, offsets and cluster.
std::string lineDump(PangoLayoutLine* line) {
  std::string out = "start " + std::to_string(line->start_index) + " length " + std::to_string(line->length) + "\n";
  for (GSList* r = line->runs; r != nullptr; r = r->next) {
    const auto* run = static_cast<PangoGlyphItem*>(r->data);
    const PangoItem* item = run->item;
    PangoFontDescription* font = pango_font_describe(item->analysis.font);
    char* fontName = pango_font_description_to_string(font);
    out += "run " + std::to_string(item->offset) + "+" + std::to_string(item->length) + " " + fontName + " level " +
           std::to_string(item->analysis.level) + " flags " + std::to_string(item->analysis.flags) + " y " +
           std::to_string(run->y_offset) + " x " + std::to_string(run->start_x_offset) + "/" +
           std::to_string(run->end_x_offset) + ":";
    g_free(fontName);
    pango_font_description_free(font);
    for (int i = 0; i < run->glyphs->num_glyphs; ++i) {
      const PangoGlyphInfo& glyph = run->glyphs->glyphs[i];
      out += " " + std::to_string(glyph.glyph) + "@" + std::to_string(glyph.geometry.width) + "," +
             std::to_string(glyph.geometry.x_offset) + "," + std::to_string(glyph.geometry.y_offset) + "c" +
             std::to_string(run->glyphs->log_clusters[i]) + (glyph.attr.is_cluster_start ? "s" : "");
    }
    out += "\n";
  }
  return out;
}

struct OwnPangoContext {
  OwnPangoContext() : fontMap(pango_cairo_font_map_new()), context(pango_font_map_create_context(fontMap)) {
    pango_cairo_context_set_resolution(context, 72);
  }
  ~OwnPangoContext() {
    g_object_unref(context);
    g_object_unref(fontMap);
  }
  PangoFontMap* fontMap;
  PangoContext* context;
};

// Checks that layShort() takes `text` only as the one line that lay() makes of it; true when
// it took it.
bool checkShortLine(PdfTextLayout& layout, const std::string& text, PdfTextStyle style) {
  PangoLayout* shortLayout = layout.layShort(text, style);
  PangoLayout* wrapped = layout.lay(text, style);
  if (shortLayout == nullptr) return false;
  EXPECT_EQ(pango_layout_get_line_count(wrapped), 1) << text;
  EXPECT_EQ(lineDump(pango_layout_get_line_readonly(shortLayout, 0)),
            lineDump(pango_layout_get_line_readonly(wrapped, 0)))
      << text;
  return true;
}

std::string repeated(const std::string& piece, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += piece;
  return out;
}

}  // namespace

TEST(PdfTextLayout, ShortLinesAreTheLinesThatTheWrappedLayoutMakes) {
  struct Case {
    std::string text;
    bool taken;  // the report's usual lines must take the short way, or it is never tried
  };
  const std::vector<Case> cases = {
      {"1. copied · 1024 bytes · 最终源 / 目标内容核对一致", true},
      {"源：/media/crew/TIMELAPSE \"A\"/时间 lapse/序列 ①/IMG_100001.JPG", true},
      {"目标：/srv/backup/tab\there/2026.01.01/Time\\\\lapse/tab\there/IMG_100004.JPG", true},
      {"SHA256：ef119384b63300d2d3cf8162d089508d6bd39b48d702c8002a4edcab002bf534", true},
      {"源：/media/crew/emoji 🎞️ 🎬/IMG_100008.JPG", true},
      {"שלום עולם 目标 تصوير end", true},
      {"trailing spaces   ", true},
      {"\ttab first, then\tmore\ttabs\t", true},
      {"soft\u00ADhyphen\u00ADwords and zero\u200Bwidth", true},
      {"e\u0301 combining and Ελληνικά и кириллица", true},
      {"", true},
      {"line\u2028separator", false},
      {"line feed at the end\n", false},
      {"two\nparagraphs", false},
      {repeated("很长的文件夹名称也需要换行才能显示完整的内容", 6), false},
  };
  OwnPangoContext pango;
  PdfTextLayout layout(pango.context);
  for (const Case& c : cases) {
    EXPECT_EQ(checkShortLine(layout, c.text, PdfTextStyle::body), c.taken) << c.text;
    checkShortLine(layout, c.text, PdfTextStyle::title);
  }
}

TEST(PdfTextLayout, LinesUpToTheWidthAreTakenOnlyAsTheWrappedLayoutMakesThem) {
  // Lines that grow a piece at a time past the width, with breaks that add a hyphen (after a
  // soft hyphen), breaks after spaces and tabs, and none at all, each after a few narrow
  // letters so that some line ends within a hyphen's width of the end: near the end of the
  // width the wrapped layout may break where a line without a width does not.
  const std::vector<std::string> pieces = {"ab\u00AD", "ab\u00AD字", "mm ", "字", "x", "i\t", "WW\u00ADW "};
  OwnPangoContext pango;
  PdfTextLayout layout(pango.context);
  for (const std::string& piece : pieces) {
    int taken = 0, refused = 0;
    for (int count = 1; count <= 120; ++count)
      for (int narrow = 0; narrow < 6; ++narrow) {
        const std::string text = "源：" + repeated("l", narrow) + repeated(piece, count);
        for (PdfTextStyle style : {PdfTextStyle::body, PdfTextStyle::title})
          ++(checkShortLine(layout, text, style) ? taken : refused);
      }
    EXPECT_GT(taken, 0) << piece;
    EXPECT_GT(refused, 0) << piece;
  }
}
