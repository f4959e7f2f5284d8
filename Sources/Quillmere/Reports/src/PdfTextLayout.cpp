#include "PdfTextLayout.h"

namespace Quillmere {
namespace {

constexpr double kTextWidth = 595 - 2 * 42;  // the page less its margins
constexpr const char* kFontFamily = "Noto Sans CJK SC";
constexpr double kBodySize = 9.5;
constexpr double kTitleSize = 18;
constexpr double kFooterSize = 8;

// Texts of more characters than this are not tried on one line by layShort(): at the body
// size nearly all of them wrap, and the try would only add to their cost.
constexpr long kShortLineCharacters = 120;
// How far within the width a line laid out without one must end for layShort() to take it, in
// ems of its size. A wrapped layout takes a run as it is only while the run's width, with the
// width of a hyphen where a line broken after the run would get one, fits in what is left of
// the line; runs of a line that ends that far within the width always fit so (no font's
// hyphen is two ems wide).
constexpr int kShortLineRoomEms = 2;

PangoFontDescription* makeFont(double size, PangoWeight weight) {
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, kFontFamily);
  pango_font_description_set_weight(font, weight);
  pango_font_description_set_size(font, static_cast<int>(size * PANGO_SCALE));
  return font;
}

}  // namespace

PdfTextLayout::PdfTextLayout(PangoContext* context)
    : layout_(pango_layout_new(context)),
      unwrapped_(pango_layout_new(context)),
      body_(makeFont(kBodySize, PANGO_WEIGHT_NORMAL)),
      title_(makeFont(kTitleSize, PANGO_WEIGHT_BOLD)),
      footer_(makeFont(kFooterSize, PANGO_WEIGHT_NORMAL)) {}

PdfTextLayout::~PdfTextLayout() {
  pango_font_description_free(footer_);
  pango_font_description_free(title_);
  pango_font_description_free(body_);
  g_object_unref(unwrapped_);
  g_object_unref(layout_);
}

PangoLayout* PdfTextLayout::lay(std::string_view text, PdfTextStyle style) {
  switch (style) {
    case PdfTextStyle::footer:
      pango_layout_set_font_description(layout_, footer_);
      pango_layout_set_width(layout_, -1);  // one line, however long
      break;
    case PdfTextStyle::title:
    case PdfTextStyle::body:
      pango_layout_set_font_description(layout_, style == PdfTextStyle::title ? title_ : body_);
      pango_layout_set_width(layout_, static_cast<int>(kTextWidth * PANGO_SCALE));
      pango_layout_set_wrap(layout_, PANGO_WRAP_WORD_CHAR);
      break;
  }
  pango_layout_set_text(layout_, text.data(), static_cast<int>(text.size()));
  return layout_;
}

PangoLayout* PdfTextLayout::layShort(std::string_view text, PdfTextStyle style) {
  if (style == PdfTextStyle::footer) return nullptr;
  if (g_utf8_strlen(text.data(), static_cast<gssize>(text.size())) > kShortLineCharacters) return nullptr;
  const PangoFontDescription* font = style == PdfTextStyle::title ? title_ : body_;
  pango_layout_set_font_description(unwrapped_, font);
  pango_layout_set_text(unwrapped_, text.data(), static_cast<int>(text.size()));
  // Line separators and line feeds break a text into several lines with a width or without.
  if (pango_layout_get_line_count(unwrapped_) != 1) return nullptr;
  const PangoLayoutLine* line = pango_layout_get_line_readonly(unwrapped_, 0);
  long width = 0;
  for (const GSList* r = line->runs; r != nullptr; r = r->next) {
    const int runWidth = pango_glyph_string_get_width(static_cast<const PangoGlyphItem*>(r->data)->glyphs);
    if (runWidth < 0) return nullptr;  // a line that goes back: its runs' sums tell nothing
    width += runWidth;
  }
  const long room = static_cast<long>(kTextWidth * PANGO_SCALE) -
                    static_cast<long>(kShortLineRoomEms) * pango_font_description_get_size(font);
  return width <= room ? unwrapped_ : nullptr;
}

}  // namespace Quillmere
