/*
 * A line is laid out, drawn and freed under its owner's mutex, while moving one only passes the
 * layout's ownership on and takes no lock unless the target has a layout to free.
 */
#include "PdfPangoLines.h"

#include <utility>

namespace Quillmere {

PdfPangoLine::PdfPangoLine(PdfPangoLine&& other) noexcept
    : owner_(std::exchange(other.owner_, nullptr)), layout_(std::move(other.layout_)), lineIndex_(other.lineIndex_) {}

PdfPangoLine& PdfPangoLine::operator=(PdfPangoLine&& other) noexcept {
  if (this != &other) {
    release();
    owner_ = std::exchange(other.owner_, nullptr);
    layout_ = std::move(other.layout_);
    lineIndex_ = other.lineIndex_;
  }
  return *this;
}

PdfPangoLine::~PdfPangoLine() { release(); }

void PdfPangoLine::release() noexcept {
  // An empty or moved-from line has no layout and leaves here, before its null owner_ is used.
  if (!layout_) return;
  std::lock_guard lock(owner_->mutex_);
  layout_.reset();
}

PdfPangoLine PdfPangoLines::lay(std::string_view text, PdfTextStyle style, int lineIndex) {
  // Declared before the lock, so that on an exception the lock goes first: the line's destructor
  // may take the same mutex, which is not recursive.
  PdfPangoLine line;
  line.owner_ = this;
  line.lineIndex_ = lineIndex;
  std::lock_guard lock(mutex_);
  line.layout_ = std::make_unique<PdfTextLayout>(context_);
  // Laid out here, not when first drawn: pango lays a text out when its lines are first asked for.
  pango_layout_get_line_readonly(line.layout_->lay(text, style), lineIndex);
  return line;
}

void PdfPangoLines::draw(cairo_t* cr, const PdfPangoLine& line, double x, double y) {
  std::lock_guard lock(mutex_);
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout_line(cr, pango_layout_get_line_readonly(line.layout_->layout(), line.lineIndex_));
}

}  // namespace Quillmere
