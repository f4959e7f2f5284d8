#include "PdfTypesetter.h"

#include "Reports/ReportTexts.h"
#include "StorrowCore/Utf8Validation.h"

namespace Quillmere {
namespace {

constexpr double kMargin = 42;
constexpr double kFooterBaseline = kPdfPageHeight - 23;  // from the page's top, as cairo counts
constexpr double kPageNumberX = kPdfPageWidth - 88;      // 507
constexpr double kTitlePitch = 28;
constexpr double kBodyPitch = 14;
constexpr double kEmptyLineGap = 7;

// y_ is the PDF baseline measured from the page's bottom.
class Typesetter {
 public:
  Typesetter(PangoContext* context, bool withText, PdfPageQueue& queue)
      : withText_(withText), queue_(queue), layout_(context), footerLayout_(context) {
    // The fixed text of the footer is the same on every page: laid out and taken once.
    footerText_ = std::string(ReportTexts::pdfFooter);
    PdfTextLayout footerText(context);
    PangoLayout* laidOut = footerText.lay(footerText_, PdfTextStyle::footer);
    footerGlyphs_ = captureGlyphLine(pango_layout_get_line_readonly(laidOut, 0), pango_layout_get_text(laidOut),
                                     kMargin, kFooterBaseline, withText_);
  }

  void run(const PdfLineSource& lines) {
    drawFooter(page_);
    lines([this](const std::string& line) { draw(line); });
    steps_.push_back(PdfDrawStep::pageEnd());
    queue_.push(std::move(steps_));
  }

 private:
  void draw(const std::string& line) {
    const bool isTitle = first_;
    first_ = false;
    if (line.empty()) {
      y_ -= kEmptyLineGap;  // a gap never starts a page
      return;
    }
    const double pitch = isTitle ? kTitlePitch : kBodyPitch;
    const PdfTextStyle style = isTitle ? PdfTextStyle::title : PdfTextStyle::body;
    const std::string text = StorrowCore::replacingInvalidUtf8(line);
    PangoLayout* layout = layout_.lay(text, style);
    const int count = pango_layout_get_line_count(layout);
    for (int i = 0; i < count; ++i) {
      PangoLayoutLine* wrapped = pango_layout_get_line_readonly(layout, i);
      // Text ending in a line feed gets an empty last line from pango; the line ends there.
      if (i > 0 && wrapped->length == 0 && static_cast<std::size_t>(wrapped->start_index) >= text.size()) break;
      y_ -= pitch;
      if (y_ < kMargin) {
        steps_.push_back(PdfDrawStep::pageEnd());
        queue_.push(std::move(steps_));
        steps_ = {};
        drawFooter(++page_);
        y_ = kPdfPageHeight - kMargin - pitch;
      }
      addLine(layout, text, style, i, kMargin, kPdfPageHeight - y_, PdfDrawStep::Colour::body);
    }
  }

  void drawFooter(int page) {
    if (footerGlyphs_)
      steps_.push_back(PdfDrawStep::glyphLine(PdfDrawStep::Colour::footer, footerGlyphs_));
    else
      steps_.push_back(PdfDrawStep::pango(PdfDrawStep::Colour::footer, footerText_, PdfTextStyle::footer, 0, kMargin,
                                          kFooterBaseline));
    const std::string number =
        std::string(ReportTexts::pdfPagePrefix) + std::to_string(page) + std::string(ReportTexts::pdfPageSuffix);
    addLine(footerLayout_.lay(number, PdfTextStyle::footer), number, PdfTextStyle::footer, 0, kPageNumberX,
            kFooterBaseline, PdfDrawStep::Colour::kept);
  }

  // Line `index` of `layout` (the text in the style) as glyphs, or, when pango must draw it
  // itself (a character that no font has, shown as a box), as the text for the drawing side
  // to lay out and draw with pango.
  void addLine(PangoLayout* layout, const std::string& text, PdfTextStyle style, int index, double x, double y,
               PdfDrawStep::Colour colour) {
    PangoLayoutLine* line = pango_layout_get_line_readonly(layout, index);
    if (auto glyphs = captureGlyphLine(line, pango_layout_get_text(layout), x, y, withText_))
      steps_.push_back(PdfDrawStep::glyphLine(colour, std::move(glyphs)));
    else
      steps_.push_back(PdfDrawStep::pango(colour, text, style, index, x, y));
  }

  const bool withText_;
  PdfPageQueue& queue_;
  PdfDrawBatch steps_;
  PdfTextLayout layout_;
  // The footer is laid out in the middle of a wrapped line, whose layout must stay unchanged.
  PdfTextLayout footerLayout_;
  std::string footerText_;
  std::shared_ptr<const PdfGlyphLine> footerGlyphs_;
  int page_ = 1;
  double y_ = kPdfPageHeight - kMargin;
  bool first_ = true;
};

}  // namespace

void typesetPdfPages(PangoContext* context, const PdfLineSource& lines, bool withText, PdfPageQueue& queue) {
  Typesetter(context, withText, queue).run(lines);
}

}  // namespace Quillmere
