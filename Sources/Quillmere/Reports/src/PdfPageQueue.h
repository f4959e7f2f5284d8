// The hand-over between the thread that lays out the PDF's pages and the thread that draws them
// onto the one cairo surface: batches of drawing steps in order, at most a few pages ahead, so
// that a document of any length holds only those pages in memory. Either side may stop the
// other: the typesetter by finishing (with its failure, if any), the drawing side by abandoning.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "PdfGlyphLine.h"
#include "PdfPangoLines.h"

namespace Quillmere {

struct PdfDrawStep {
  enum class Kind {
    showPage,   // ends the page
    glyphLine,  // draws the runs `runs` of its batch's lines
    pangoLine,  // draws its laid-out line `laidOut` at (x, y) with pango itself
  };
  enum class Colour { kept, footer, body };

  Kind kind = Kind::showPage;
  Colour colour = Colour::kept;  // set before the line is drawn
  PdfRunSpan runs;
  PdfPangoLine laidOut;
  double x = 0, y = 0;

  static PdfDrawStep pageEnd() { return PdfDrawStep{}; }
  static PdfDrawStep glyphLine(Colour colour, PdfRunSpan runs) {
    return PdfDrawStep{Kind::glyphLine, colour, runs, {}, 0, 0};
  }
  static PdfDrawStep pango(Colour colour, PdfPangoLine line, double x, double y) {
    return PdfDrawStep{Kind::pangoLine, colour, {}, std::move(line), x, y};
  }
};

// A page's steps and the glyphs of its lines, in one store.
struct PdfDrawBatch {
  std::vector<PdfDrawStep> steps;
  PdfPlacedLines lines;
};

class PdfPageQueue {
 public:
  // Thrown on the typesetter's side once the drawing side has given up.
  struct Abandoned {};

  explicit PdfPageQueue(std::size_t capacity) : capacity_(capacity) {}

  // Typesetter: blocks while `capacity` batches wait. Throws Abandoned.
  void push(PdfDrawBatch batch);
  // Typesetter: no more batches; `failure` is handed to the drawing side.
  void finish(std::exception_ptr failure = nullptr);

  // Drawing side: the next batch; nothing once the typesetter has finished and all were taken.
  std::optional<PdfDrawBatch> pop();
  // Drawing side: no more batches are taken; the typesetter stops at its next step.
  void abandon();
  // The typesetter's failure, once finished.
  std::exception_ptr failure();

 private:
  const std::size_t capacity_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<PdfDrawBatch> batches_;
  bool finished_ = false;
  bool abandoned_ = false;
  std::exception_ptr failure_;
};

}  // namespace Quillmere
