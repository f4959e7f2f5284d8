// The report's texts laid out by pango in the PDF's three styles: the title (18 pt bold) and the
// body lines (9.5 pt), both wrapped within 511 pt, and the footer (8 pt, one line), all in
// "Noto Sans CJK SC". One layout, reused for every text; one thread at a time.
#pragma once

#include <pango/pangocairo.h>

#include <memory>
#include <string_view>

namespace Quillmere {

enum class PdfTextStyle { title, body, footer };

class PdfTextLayout {
 public:
  explicit PdfTextLayout(PangoContext* context);
  PdfTextLayout(const PdfTextLayout&) = delete;
  PdfTextLayout& operator=(const PdfTextLayout&) = delete;
  ~PdfTextLayout();

  // Lays out `text` (well-formed UTF-8) in `style`; the layout and its lines stay as they are
  // until the next call.
  PangoLayout* lay(std::string_view text, PdfTextStyle style);
  // The layout as the last call left it.
  PangoLayout* layout() const { return layout_; }

 private:
  PangoLayout* layout_;
  PangoFontDescription* body_;
  PangoFontDescription* title_;
  PangoFontDescription* footer_;
};

}  // namespace Quillmere
