#include "PdfTextLayout.h"

namespace Quillmere {
namespace {

constexpr double kTextWidth = 595 - 2 * 42;  // the page less its margins
constexpr const char* kFontFamily = "Noto Sans CJK SC";
constexpr double kBodySize = 9.5;
constexpr double kTitleSize = 18;
constexpr double kFooterSize = 8;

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
      body_(makeFont(kBodySize, PANGO_WEIGHT_NORMAL)),
      title_(makeFont(kTitleSize, PANGO_WEIGHT_BOLD)),
      footer_(makeFont(kFooterSize, PANGO_WEIGHT_NORMAL)) {}

PdfTextLayout::~PdfTextLayout() {
  pango_font_description_free(footer_);
  pango_font_description_free(title_);
  pango_font_description_free(body_);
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

}  // namespace Quillmere
