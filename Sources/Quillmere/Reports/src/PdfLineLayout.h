// The report lines laid out for the PDF without their places on a page: each line either a
// gap (an empty line) or the title or a body line, wrapped by pango within the text width into
// lines of shaped glyphs, or, where pango must draw a line itself (a character that no font
// has, shown as a box), that line's text and number for the typesetter to lay out again.
// Any lines of the document may be laid out apart from the others: a line's wrapping does not
// depend on where it lands. One layouter per thread; it keeps the fonts its lines use until it
// goes.
#pragma once

#include <pango/pangocairo.h>

#include <cstddef>
#include <string>
#include <vector>

#include "PdfGlyphLine.h"
#include "PdfTextLayout.h"

namespace Quillmere {

struct PdfLaidLine {
  enum class Kind { gap, title, body };
  Kind kind = Kind::gap;
  std::size_t firstWrapped = 0, wrappedCount = 0;  // its stretch of PdfLaidLines::wrapped
};

struct PdfWrappedLine {
  bool shaped = true;
  PdfRunSpan runs;            // shaped: its runs in PdfLaidLines::shaped
  std::size_t textIndex = 0;  // not shaped: the text of its report line in PdfLaidLines::texts
  int lineIndex = 0;          // not shaped: its number among the report line's wrapped lines
};

struct PdfLaidLines {
  std::vector<PdfLaidLine> lines;
  std::vector<PdfWrappedLine> wrapped;
  PdfShapedLines shaped;
  std::vector<std::string> texts;
};

class PdfLineLayouter {
 public:
  // `withText` keeps the text of every glyph run (the surface stores it).
  PdfLineLayouter(PangoContext* context, bool withText) : layout_(context), withText_(withText) {}

  // Lays out `lines` in order, the first of them as the title when `startsWithTitle`.
  PdfLaidLines lay(const std::vector<std::string>& lines, bool startsWithTitle);

 private:
  PdfTextLayout layout_;
  PdfFontKeeper fonts_;
  const bool withText_;
};

}  // namespace Quillmere
