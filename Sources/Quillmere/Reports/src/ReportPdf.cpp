#include "ReportPdf.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <system_error>
#include <thread>

#include "PdfLineLayout.h"
#include "PdfOutput.h"
#include "PdfPageQueue.h"
#include "PdfTypesetter.h"
#include "Reports/ReportErrors.h"
#include "Reports/ReportTexts.h"

namespace Quillmere {
namespace {

constexpr double kTextGray = 0.1;

// Pages laid out ahead of the one being drawn: enough that neither thread waits for the other,
// few enough to hold little memory.
constexpr std::size_t kPagesAhead = 8;

template <typename T, void (*Free)(T*)>
struct Deleter {
  void operator()(T* p) const { Free(p); }
};
using Surface = std::unique_ptr<cairo_surface_t, Deleter<cairo_surface_t, cairo_surface_destroy>>;
using Cairo = std::unique_ptr<cairo_t, Deleter<cairo_t, cairo_destroy>>;
template <typename T>
struct GObjectDeleter {
  void operator()(T* p) const { g_object_unref(p); }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectDeleter<T>>;

// A pango context with a font map of its own (pango's default one is per thread and lives as
// long as the thread), set up for the surface of `cr`.
struct OwnContext {
  explicit OwnContext(cairo_t* cr)
      : fontMap(pango_cairo_font_map_new()), context(pango_font_map_create_context(fontMap.get())) {
    pango_cairo_context_set_resolution(context.get(), 72);  // sizes in points are user-space units
    pango_cairo_update_context(cr, context.get());
  }
  GObjectPtr<PangoFontMap> fontMap;
  GObjectPtr<PangoContext> context;
};

// Draws the steps of the typesetter onto the surface; the lines that pango must draw come laid
// out. The colour is set only when it changes: the page shows the colour of each line, not how
// often it was set.
class PageDrawer {
 public:
  PageDrawer(cairo_t* cr, PdfPangoLines& pangoLines) : cr_(cr), pangoLines_(pangoLines), glyphs_(cr) {}

  void draw(const PdfDrawBatch& batch) {
    for (const PdfDrawStep& step : batch.steps) draw(batch, step);
  }

 private:
  void draw(const PdfDrawBatch& batch, const PdfDrawStep& step) {
    if (step.colour != PdfDrawStep::Colour::kept && step.colour != colour_) {
      if (step.colour == PdfDrawStep::Colour::footer)
        cairo_set_source_rgb(cr_, 0, 0, 0);
      else
        cairo_set_source_rgba(cr_, kTextGray, kTextGray, kTextGray, 1);
      colour_ = step.colour;
    }
    switch (step.kind) {
      case PdfDrawStep::Kind::showPage: cairo_show_page(cr_); break;
      case PdfDrawStep::Kind::glyphLine: glyphs_.draw(batch.lines, step.runs); break;
      case PdfDrawStep::Kind::pangoLine:
        pangoLines_.draw(cr_, step.laidOut, step.x, step.y);
        glyphs_.forget();  // pango sets fonts of its own
        break;
    }
  }

  cairo_t* cr_;
  PdfPangoLines& pangoLines_;
  PdfGlyphDrawer glyphs_;
  PdfDrawStep::Colour colour_ = PdfDrawStep::Colour::kept;  // none set yet
};

// Threads that lay out the lines beside the one that places them and this one that draws:
// pango's layout of the lines takes longer than cairo's drawing of them on one thread. A few
// are enough; the machine's other work keeps the rest.
std::size_t layoutThreads() {
  const unsigned cores = std::thread::hardware_concurrency();
  if (cores <= 2) return 1;
  return std::min<std::size_t>(cores - 2, 3);
}

// Lays the pages out on a thread of its own, the lines on a few more, while this one draws
// them. Each thread has its own pango context (a font map is not shared between threads), and
// the lines that pango must draw one more, which the typesetter and this thread take turns
// with; the cairo fonts of all are the same objects, so the file holds one subset per font as
// before.
// The contexts are made here, on the thread of the surface. False when cairo failed; rethrows
// what the line source threw.
bool drawPages(cairo_t* cr, PangoContext* context, const PdfLineSource& lines) {
  const bool withText = cairo_surface_has_show_text_glyphs(cairo_get_target(cr));
  // The fonts of the lines (kept by their layouters) and of the footers outlive the drawing.
  std::vector<std::unique_ptr<OwnContext>> contexts;
  std::vector<std::unique_ptr<PdfLineLayouter>> layouters;
  std::vector<PdfLineLayouter*> layouterPointers;
  for (std::size_t i = 0, threads = layoutThreads(); i < threads; ++i) {
    contexts.push_back(std::make_unique<OwnContext>(cr));
    layouters.push_back(std::make_unique<PdfLineLayouter>(contexts.back()->context.get(), withText));
    layouterPointers.push_back(layouters.back().get());
  }
  PdfFontKeeper footerFonts;
  const OwnContext pangoLineContext(cr);
  PdfPangoLines pangoLines(pangoLineContext.context.get());
  PdfPageQueue queue(kPagesAhead);
  std::thread typesetter;
  try {
    typesetter = std::thread([&] {
      try {
        typesetPdfPages(context, footerFonts, pangoLines, layouterPointers, lines, withText, queue);
        queue.finish();
      } catch (const PdfPageQueue::Abandoned&) {
        queue.finish();
      } catch (...) {
        queue.finish(std::current_exception());
      }
    });
  } catch (const std::system_error&) {
    return false;  // no thread to be had: the PDF cannot be made
  }
  // However this thread leaves, the typesetter stops and is waited for before the context and
  // the lines it uses go.
  struct Stop {
    PdfPageQueue& queue;
    std::thread& thread;
    ~Stop() {
      queue.abandon();
      thread.join();
    }
  };
  bool drawn = true;
  {
    Stop stop{queue, typesetter};
    PageDrawer drawer(cr, pangoLines);
    while (auto batch = queue.pop()) {
      drawer.draw(*batch);
      if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        drawn = false;
        break;
      }
    }
  }
  if (auto failure = queue.failure()) std::rethrow_exception(failure);
  return drawn;
}

cairo_status_t writeToOutput(void* output, const unsigned char* data, unsigned int length) {
  return static_cast<PdfOutput*>(output)->take(data, length) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

// True when cairo drew and finished the whole document into `output`.
bool draw(const PdfLineSource& lines, PdfOutput& output) {
  Surface surface(cairo_pdf_surface_create_for_stream(&writeToOutput, &output, kPdfPageWidth, kPdfPageHeight));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return false;
  const std::string title(ReportTexts::title);
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, title.c_str());
  {
    Cairo cr(cairo_create(surface.get()));
    const OwnContext context(cr.get());
    if (!drawPages(cr.get(), context.context.get(), lines) || cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS)
      return false;
  }
  // Most of the document (the fonts, the cross-reference table) is written only here. cairo
  // 1.16 drops a write error of this last stretch from the surface's status; the writer keeps
  // it and its commit then fails.
  cairo_surface_finish(surface.get());
  return cairo_surface_status(surface.get()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace

void writeReportPdf(const PdfLineSource& lines, const std::filesystem::path& path, PdfFileRelease* release) {
  PdfOutput output(path, release);
  // Alone, the file is made before anything is drawn.
  if (release == nullptr && !output.open()) throw ReportExporterError(ReportExporterError::Code::pdfNotCreated);
  bool drawn = false;
  try {
    drawn = draw(lines, output);
  } catch (...) {
    // A file that cannot be made fails first, as it does alone.
    if (!output.open() && output.state() == PdfOutput::State::notCreated)
      throw ReportExporterError(ReportExporterError::Code::pdfNotCreated);
    throw;
  }
  if (!output.open()) {
    if (output.state() == PdfOutput::State::withdrawn) return;  // nothing made, nothing to remove
    throw ReportExporterError(ReportExporterError::Code::pdfNotCreated);
  }
  // Drawn or not, commit() (or the writer's end) removes the temporary; only a whole document
  // replaces the file.
  if (!drawn || !output.flush() || output.file().commit()) {
    // An older PDF must not stand in for this report either.
    ::unlink(path.c_str());
    throw ReportExporterError(ReportExporterError::Code::pdfNotCreated);
  }
}

void writeReportPdf(const PdfLineSource& lines, const std::filesystem::path& path) {
  writeReportPdf(lines, path, nullptr);
}

void writeReportPdf(const std::vector<std::string>& lines, const std::filesystem::path& path) {
  writeReportPdf(
      [&lines](const std::function<void(const std::string&)>& draw) {
        for (const auto& line : lines) draw(line);
      },
      path);
}

}  // namespace Quillmere
