#include "PdfLineLayout.h"

#include <optional>

#include "StorrowCore/Utf8Validation.h"

namespace Quillmere {

PdfLaidLines PdfLineLayouter::lay(const std::vector<std::string>& lines, bool startsWithTitle) {
  PdfLaidLines laid;
  laid.lines.reserve(lines.size());
  for (std::size_t n = 0; n < lines.size(); ++n) {
    PdfLaidLine& out = laid.lines.emplace_back();
    if (lines[n].empty()) continue;  // a gap, even in the title's place
    const bool isTitle = startsWithTitle && n == 0;
    out.kind = isTitle ? PdfLaidLine::Kind::title : PdfLaidLine::Kind::body;
    const std::string text = StorrowCore::replacingInvalidUtf8(lines[n]);
    const PdfTextStyle style = isTitle ? PdfTextStyle::title : PdfTextStyle::body;
    PangoLayout* layout = layout_.layShort(text, style);
    if (layout == nullptr) layout = layout_.lay(text, style);
    out.firstWrapped = laid.wrapped.size();
    std::optional<std::size_t> textIndex;  // kept once for all of its lines that pango draws
    const int count = pango_layout_get_line_count(layout);
    for (int i = 0; i < count; ++i) {
      PangoLayoutLine* wrapped = pango_layout_get_line_readonly(layout, i);
      // Text ending in a line feed gets an empty last line from pango; the line ends there.
      if (i > 0 && wrapped->length == 0 && static_cast<std::size_t>(wrapped->start_index) >= text.size()) break;
      PdfWrappedLine& line = laid.wrapped.emplace_back();
      line.lineIndex = i;
      line.shaped = shapeGlyphLine(wrapped, pango_layout_get_text(layout), withText_, fonts_, laid.shaped, line.runs);
      if (!line.shaped) {
        if (!textIndex) {
          textIndex = laid.texts.size();
          laid.texts.push_back(text);
        }
        line.textIndex = *textIndex;
      }
    }
    out.wrappedCount = laid.wrapped.size() - out.firstWrapped;
  }
  return laid;
}

}  // namespace Quillmere
