#include "ReportPdf.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>
#include <unistd.h>

#include <memory>
#include <variant>

#include "Reports/ReportErrors.h"
#include "Reports/ReportTexts.h"
#include "StorrowCore/DurableFile.h"
#include "StorrowCore/Utf8Validation.h"

namespace Quillmere {
namespace {

constexpr double kPageWidth = 595;
constexpr double kPageHeight = 842;
constexpr double kMargin = 42;
constexpr double kTextWidth = kPageWidth - 2 * kMargin;  // 511
constexpr double kFooterBaseline = 23;
constexpr double kPageNumberX = kPageWidth - 88;  // 507
constexpr double kTitlePitch = 28;
constexpr double kBodyPitch = 14;
constexpr double kEmptyLineGap = 7;
constexpr double kTextGray = 0.1;

constexpr const char* kFontFamily = "Noto Sans CJK SC";
constexpr double kBodySize = 9.5;
constexpr double kTitleSize = 18;
constexpr double kFooterSize = 8;

template <typename T, void (*Free)(T*)>
struct Deleter {
  void operator()(T* p) const { Free(p); }
};
using Surface = std::unique_ptr<cairo_surface_t, Deleter<cairo_surface_t, cairo_surface_destroy>>;
using Cairo = std::unique_ptr<cairo_t, Deleter<cairo_t, cairo_destroy>>;
using FontDescription =
    std::unique_ptr<PangoFontDescription, Deleter<PangoFontDescription, pango_font_description_free>>;
template <typename T>
struct GObjectDeleter {
  void operator()(T* p) const { g_object_unref(p); }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectDeleter<T>>;

FontDescription makeFont(double size, PangoWeight weight) {
  FontDescription font(pango_font_description_new());
  pango_font_description_set_family(font.get(), kFontFamily);
  pango_font_description_set_weight(font.get(), weight);
  pango_font_description_set_size(font.get(), static_cast<int>(size * PANGO_SCALE));
  return font;
}

// cairo hands its output over in pieces of a few bytes (an object header, a number); gathered
// here, they reach the file in large writes. A failed write is kept by the file and fails its
// commit().
class BufferedPdfOutput {
 public:
  explicit BufferedPdfOutput(StorrowCore::DurableFileWriter& file) : file_(file) { buffer_.reserve(kBufferBytes); }

  static cairo_status_t write(void* closure, const unsigned char* data, unsigned int length) {
    auto* self = static_cast<BufferedPdfOutput*>(closure);
    if (self->buffer_.size() + length > kBufferBytes && !self->flush()) return CAIRO_STATUS_WRITE_ERROR;
    self->buffer_.append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
  }

  bool flush() {
    const bool written = buffer_.empty() || file_.write(buffer_.data(), buffer_.size());
    buffer_.clear();
    return written;
  }

 private:
  static constexpr std::size_t kBufferBytes = 1 << 18;
  StorrowCore::DurableFileWriter& file_;
  std::string buffer_;
};

// Draws onto one PDF surface; y values are PDF baselines measured from the page's bottom.
class Typesetter {
 public:
  Typesetter(cairo_t* cr, PangoContext* context)
      : cr_(cr),
        layout_(pango_layout_new(context)),
        footerLayout_(pango_layout_new(context)),
        footerTextLayout_(pango_layout_new(context)),
        body_(makeFont(kBodySize, PANGO_WEIGHT_NORMAL)),
        title_(makeFont(kTitleSize, PANGO_WEIGHT_BOLD)),
        footer_(makeFont(kFooterSize, PANGO_WEIGHT_NORMAL)) {
    const std::string footerText(ReportTexts::pdfFooter);
    pango_layout_set_font_description(footerTextLayout_.get(), footer_.get());
    pango_layout_set_text(footerTextLayout_.get(), footerText.data(), static_cast<int>(footerText.size()));
  }

  void run(const PdfLineSource& lines) {
    drawFooter(page_);
    lines([this](const std::string& line) { draw(line); });
    cairo_show_page(cr_);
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
    const std::string text = StorrowCore::replacingInvalidUtf8(line);
    pango_layout_set_font_description(layout_.get(), isTitle ? title_.get() : body_.get());
    pango_layout_set_width(layout_.get(), static_cast<int>(kTextWidth * PANGO_SCALE));
    pango_layout_set_wrap(layout_.get(), PANGO_WRAP_WORD_CHAR);
    pango_layout_set_text(layout_.get(), text.data(), static_cast<int>(text.size()));
    const int count = pango_layout_get_line_count(layout_.get());
    for (int i = 0; i < count; ++i) {
      PangoLayoutLine* wrapped = pango_layout_get_line_readonly(layout_.get(), i);
      // Text ending in a line feed gets an empty last line from pango; the line ends there.
      if (i > 0 && wrapped->length == 0 && static_cast<std::size_t>(wrapped->start_index) >= text.size()) break;
      y_ -= pitch;
      if (y_ < kMargin) {
        cairo_show_page(cr_);
        drawFooter(++page_);
        y_ = kPageHeight - kMargin - pitch;
      }
      cairo_set_source_rgba(cr_, kTextGray, kTextGray, kTextGray, 1);
      cairo_move_to(cr_, kMargin, kPageHeight - y_);
      pango_cairo_show_layout_line(cr_, wrapped);
    }
  }

  void drawFooter(int page) {
    cairo_set_source_rgb(cr_, 0, 0, 0);
    drawFirstLine(footerTextLayout_.get(), kMargin);
    const std::string number =
        std::string(ReportTexts::pdfPagePrefix) + std::to_string(page) + std::string(ReportTexts::pdfPageSuffix);
    pango_layout_set_font_description(footerLayout_.get(), footer_.get());
    pango_layout_set_text(footerLayout_.get(), number.data(), static_cast<int>(number.size()));
    drawFirstLine(footerLayout_.get(), kPageNumberX);
  }

  void drawFirstLine(PangoLayout* layout, double x) {
    cairo_move_to(cr_, x, kPageHeight - kFooterBaseline);
    pango_cairo_show_layout_line(cr_, pango_layout_get_line_readonly(layout, 0));
  }

  cairo_t* cr_;
  GObjectPtr<PangoLayout> layout_;
  // The footer is drawn in the middle of a wrapped line, whose layout must stay unchanged: the
  // page number has a layout of its own, and the fixed text one laid out once.
  GObjectPtr<PangoLayout> footerLayout_;
  GObjectPtr<PangoLayout> footerTextLayout_;
  FontDescription body_, title_, footer_;
  int page_ = 1;
  double y_ = kPageHeight - kMargin;
  bool first_ = true;
};

// True when the whole document reached the file.
bool draw(const PdfLineSource& lines, StorrowCore::DurableFileWriter& file) {
  BufferedPdfOutput output(file);
  Surface surface(cairo_pdf_surface_create_for_stream(&BufferedPdfOutput::write, &output, kPageWidth, kPageHeight));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return false;
  const std::string title(ReportTexts::title);
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, title.c_str());
  {
    Cairo cr(cairo_create(surface.get()));
    // A font map of its own: pango's default one is per thread and lives as long as the thread.
    GObjectPtr<PangoFontMap> fontMap(pango_cairo_font_map_new());
    GObjectPtr<PangoContext> context(pango_font_map_create_context(fontMap.get()));
    pango_cairo_context_set_resolution(context.get(), 72);  // sizes in points are user-space units
    pango_cairo_update_context(cr.get(), context.get());
    Typesetter(cr.get(), context.get()).run(lines);
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return false;
  }
  // Most of the document (the fonts, the cross-reference table) is written only here. cairo
  // 1.16 drops a write error of this last stretch from the surface's status; the writer keeps
  // it and its commit then fails.
  cairo_surface_finish(surface.get());
  return cairo_surface_status(surface.get()) == CAIRO_STATUS_SUCCESS && output.flush();
}

}  // namespace

void writeReportPdf(const PdfLineSource& lines, const std::filesystem::path& path) {
  auto created = StorrowCore::DurableFileWriter::create(path);
  auto* file = std::get_if<StorrowCore::DurableFileWriter>(&created);
  if (file == nullptr) throw ReportExporterError(ReportExporterError::Code::pdfNotCreated);
  const bool drawn = draw(lines, *file);
  // Drawn or not, commit() (or the writer's end) removes the temporary; only a whole document
  // replaces the file.
  if (!drawn || file->commit()) {
    // An older PDF must not stand in for this report either.
    ::unlink(path.c_str());
    throw ReportExporterError(ReportExporterError::Code::pdfNotCreated);
  }
}

void writeReportPdf(const std::vector<std::string>& lines, const std::filesystem::path& path) {
  writeReportPdf(
      [&lines](const std::function<void(const std::string&)>& draw) {
        for (const auto& line : lines) draw(line);
      },
      path);
}

}  // namespace Quillmere
