// The report's texts laid out by pango in the PDF's three styles: the title (18 pt bold) and the
// body lines (9.5 pt), both wrapped within 511 pt, and the footer (8 pt, one line), all in
// "Noto Sans CJK SC". One layout, reused for every text, and one more for the short lines of
// layShort(); one thread at a time.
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
  // The layout as the last call of lay() left it.
  PangoLayout* layout() const { return layout_; }

  // A title or body text that pango sets on one line well within the width, laid out for
  // that line's glyphs with about half of pango's shaping; nullptr for any other text, which
  // lay() must lay out. The line is the one lay() makes of the text: laid out without a width,
  // pango keeps each run's first shaping, where a wrapped layout shapes a run again once it
  // knows that the run fits; far enough within the width, every run of the line fits in the
  // wrapped layout too (see PdfTextLayout.cpp). The layout and its line stay as they are until
  // the next call of layShort().
  PangoLayout* layShort(std::string_view text, PdfTextStyle style);

 private:
  PangoLayout* layout_;
  PangoLayout* unwrapped_;
  PangoFontDescription* body_;
  PangoFontDescription* title_;
  PangoFontDescription* footer_;
};

}  // namespace Quillmere
