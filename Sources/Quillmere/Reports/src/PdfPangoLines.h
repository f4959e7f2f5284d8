// The lines of the PDF that pango must draw itself (a character that no font has, shown as a
// box): laid out ahead by the typesetter and drawn later by the thread that owns the surface.
// Both use one pango context, whose font map is not made for two threads at once: every use of
// it, the laying out, the drawing and the freeing of a line, holds the one lock of its owner.
#pragma once

#include <cairo.h>
#include <pango/pangocairo.h>

#include <memory>
#include <mutex>
#include <string_view>

#include "PdfTextLayout.h"

namespace Quillmere {

class PdfPangoLines;

// One laid-out line, until it is drawn or dropped; it frees its layout under its owner's lock.
class PdfPangoLine {
 public:
  PdfPangoLine() = default;
  PdfPangoLine(PdfPangoLine&& other) noexcept;
  PdfPangoLine& operator=(PdfPangoLine&& other) noexcept;
  ~PdfPangoLine();

 private:
  friend class PdfPangoLines;
  void release() noexcept;

  PdfPangoLines* owner_ = nullptr;
  std::unique_ptr<PdfTextLayout> layout_;
  int lineIndex_ = 0;
};

class PdfPangoLines {
 public:
  // `context` (made for the surface, kept by the caller) must outlive every line.
  explicit PdfPangoLines(PangoContext* context) : context_(context) {}

  // Lays out `text` (well-formed UTF-8) in `style` for its wrapped line `lineIndex`.
  PdfPangoLine lay(std::string_view text, PdfTextStyle style, int lineIndex);
  // Draws `line` with its left baseline end at (x, y), as pango_cairo_show_layout_line does.
  void draw(cairo_t* cr, const PdfPangoLine& line, double x, double y);

 private:
  friend class PdfPangoLine;

  PangoContext* context_;
  std::mutex mutex_;
};

}  // namespace Quillmere
