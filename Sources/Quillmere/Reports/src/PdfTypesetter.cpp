#include "PdfTypesetter.h"

#include <deque>
#include <optional>

#include "PdfLayoutPool.h"
#include "PdfRepeatedLines.h"
#include "Reports/ReportTexts.h"

namespace Quillmere {
namespace {

constexpr double kMargin = 42;
constexpr double kFooterBaseline = kPdfPageHeight - 23;  // from the page's top, as cairo counts
constexpr double kPageNumberX = kPdfPageWidth - 88;      // 507
constexpr double kTitlePitch = 28;
constexpr double kBodyPitch = 14;
constexpr double kEmptyLineGap = 7;

// Lines handed to a layout thread at once: a page's worth and more, few enough that the first
// page is not kept waiting.
constexpr std::size_t kLinesPerChunk = 64;
// A repeated line is placed from the layout of the line it repeats, in its own chunk or the one
// before, the only ones at hand.
static_assert(PdfRepeatedLines::kWindow <= kLinesPerChunk);

// y_ is the PDF baseline measured from the page's bottom.
class Typesetter {
 public:
  Typesetter(PangoContext* context, PdfFontKeeper& fonts, PdfPangoLines& pangoLines, bool withText, PdfPageQueue& queue)
      : withText_(withText), fonts_(fonts), pangoLines_(pangoLines), queue_(queue), footerLayout_(context) {
    // The fixed text of the footer is the same on every page: laid out and shaped once.
    footerText_ = std::string(ReportTexts::pdfFooter);
    PdfTextLayout footerText(context);
    PangoLayout* laidOut = footerText.lay(footerText_, PdfTextStyle::footer);
    footerShaped_ = shapeGlyphLine(pango_layout_get_line_readonly(laidOut, 0), pango_layout_get_text(laidOut),
                                   withText_, fonts_, footer_, footerSpan_);
    startPage();
  }

  void run(const std::vector<PdfLineLayouter*>& layouters, const PdfLineSource& lines) {
    PdfLayoutPool pool(layouters, 4 * layouters.size() + 2);
    const auto place = [this](PdfLaidLines& laid) { placeLines(laid); };
    std::vector<std::string> chunk;
    bool first = true;
    PdfRepeatedLines repeated;
    std::size_t number = 0;
    lines([&](const std::string& line) {
      // A body line that repeats one laid out shortly before goes to the layouters as a gap,
      // which costs nothing to lay out, and is placed as the line it repeats.
      const std::optional<std::size_t> original =
          number > 0 && !line.empty() ? repeated.originalOf(line, number) : std::nullopt;
      if (original) {
        repeats_.push_back(Repeat{number, *original});
        chunk.emplace_back();
      } else {
        chunk.push_back(line);
      }
      ++number;
      if (chunk.size() < kLinesPerChunk) return;
      pool.submit(std::move(chunk), first, place);
      first = false;
      chunk = {};
    });
    if (!chunk.empty()) pool.submit(std::move(chunk), first, place);
    pool.finish(place);
    page_.steps.push_back(PdfDrawStep::pageEnd());
    queue_.push(std::move(page_));
  }

 private:
  // Places a chunk's lines, and keeps the chunk for the repeats in the next one.
  void placeLines(PdfLaidLines& laid) {
    const std::size_t first = placed_;
    for (const PdfLaidLine& line : laid.lines) {
      if (!repeats_.empty() && repeats_.front().number == placed_) {
        const std::size_t original = repeats_.front().original;
        repeats_.pop_front();
        if (original >= first)
          placeLine(laid, laid.lines[original - first]);
        else
          placeLine(previous_, previous_.lines[original - previousFirst_]);
      } else {
        placeLine(laid, line);
      }
      ++placed_;
    }
    previous_ = std::move(laid);
    previousFirst_ = first;
  }

  void placeLine(const PdfLaidLines& laid, const PdfLaidLine& line) {
    if (line.kind == PdfLaidLine::Kind::gap) {
      y_ -= kEmptyLineGap;  // a gap never starts a page
      return;
    }
    const bool isTitle = line.kind == PdfLaidLine::Kind::title;
    const double pitch = isTitle ? kTitlePitch : kBodyPitch;
    for (std::size_t w = line.firstWrapped; w < line.firstWrapped + line.wrappedCount; ++w) {
      y_ -= pitch;
      if (y_ < kMargin) {
        page_.steps.push_back(PdfDrawStep::pageEnd());
        queue_.push(std::move(page_));
        ++pageNumber_;
        startPage();
        y_ = kPdfPageHeight - kMargin - pitch;
      }
      const PdfWrappedLine& wrapped = laid.wrapped[w];
      const double y = kPdfPageHeight - y_;
      if (wrapped.shaped)
        addGlyphLine(PdfDrawStep::Colour::body, laid.shaped, wrapped.runs, kMargin, y);
      else
        page_.steps.push_back(
            PdfDrawStep::pango(PdfDrawStep::Colour::body,
                               pangoLines_.lay(laid.texts[wrapped.textIndex],
                                               isTitle ? PdfTextStyle::title : PdfTextStyle::body, wrapped.lineIndex),
                               kMargin, y));
    }
  }

  // A new page, its footer first.
  void startPage() {
    page_ = {};
    page_.lines.withText = withText_;
    pageColour_ = PdfDrawStep::Colour::kept;
    if (footerShaped_)
      addGlyphLine(PdfDrawStep::Colour::footer, footer_, footerSpan_, kMargin, kFooterBaseline);
    else
      page_.steps.push_back(PdfDrawStep::pango(PdfDrawStep::Colour::footer,
                                               pangoLines_.lay(footerText_, PdfTextStyle::footer, 0), kMargin,
                                               kFooterBaseline));
    const std::string number =
        std::string(ReportTexts::pdfPagePrefix) + std::to_string(pageNumber_) + std::string(ReportTexts::pdfPageSuffix);
    PangoLayout* layout = footerLayout_.lay(number, PdfTextStyle::footer);
    PdfShapedLines numberShaped;
    PdfRunSpan span;
    if (shapeGlyphLine(pango_layout_get_line_readonly(layout, 0), pango_layout_get_text(layout), withText_, fonts_,
                       numberShaped, span))
      addGlyphLine(PdfDrawStep::Colour::kept, numberShaped, span, kPageNumberX, kFooterBaseline);
    else
      page_.steps.push_back(PdfDrawStep::pango(
          PdfDrawStep::Colour::kept, pangoLines_.lay(number, PdfTextStyle::footer, 0), kPageNumberX, kFooterBaseline));
  }

  // Places a line of glyphs on the page. It continues the step before when that draws glyphs
  // in the same colour: cairo then draws both lines' glyphs in one call, with the runs the two
  // lines share joined (see placeGlyphLine).
  void addGlyphLine(PdfDrawStep::Colour colour, const PdfShapedLines& shaped, PdfRunSpan runs, double x, double y) {
    const bool continues = !page_.steps.empty() && page_.steps.back().kind == PdfDrawStep::Kind::glyphLine &&
                           (colour == PdfDrawStep::Colour::kept || colour == pageColour_);
    if (!continues) page_.steps.push_back(PdfDrawStep::glyphLine(colour, PdfRunSpan{page_.lines.runs.size(), 0}));
    if (colour != PdfDrawStep::Colour::kept) pageColour_ = colour;
    placeGlyphLine(shaped, runs, x, y, page_.lines, continues);
    PdfRunSpan& span = page_.steps.back().runs;
    span.runCount = page_.lines.runs.size() - span.firstRun;
  }

  // A line that went to the layouters as a gap, to be placed as the line `original`; by their
  // numbers in the document.
  struct Repeat {
    std::size_t number, original;
  };

  const bool withText_;
  PdfFontKeeper& fonts_;
  PdfPangoLines& pangoLines_;
  PdfPageQueue& queue_;
  PdfDrawBatch page_;
  PdfDrawStep::Colour pageColour_ = PdfDrawStep::Colour::kept;  // of the page's last step that set one
  PdfTextLayout footerLayout_;
  std::string footerText_;
  PdfShapedLines footer_;
  PdfRunSpan footerSpan_;
  bool footerShaped_ = false;
  int pageNumber_ = 1;
  double y_ = kPdfPageHeight - kMargin;
  std::deque<Repeat> repeats_;  // of the lines handed to the layouters and not yet placed, in order
  std::size_t placed_ = 0;      // lines placed so far
  PdfLaidLines previous_;       // the chunk placed last
  std::size_t previousFirst_ = 0;
};

}  // namespace

void typesetPdfPages(PangoContext* context, PdfFontKeeper& fonts, PdfPangoLines& pangoLines,
                     const std::vector<PdfLineLayouter*>& layouters, const PdfLineSource& lines, bool withText,
                     PdfPageQueue& queue) {
  Typesetter(context, fonts, pangoLines, withText, queue).run(layouters, lines);
}

}  // namespace Quillmere
