// Where cairo's output of report.pdf goes: gathered from the pieces of a few bytes cairo hands
// over (an object header, a number) into large writes to the file's durable replacement. With
// a PdfFileRelease the file is made only once the caller releases it; until then the output is
// held in memory, and the drawing waits for the word once a few MiB are held. A failed write is
// kept by the file and fails its commit(). One thread.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "PdfFileRelease.h"
#include "StorrowCore/DurableFile.h"

namespace Quillmere {

class PdfOutput {
 public:
  enum class State { waiting, open, notCreated, withdrawn };
  // What is held before the word at most: the next write waits for it.
  static constexpr std::size_t kHeldBytes = 2 << 20;

  // Without `release` the file is made by the first open().
  PdfOutput(std::filesystem::path path, PdfFileRelease* release);

  // Takes the next piece of the document: false when it cannot reach the file.
  bool take(const unsigned char* data, std::size_t length);

  // Makes the file, first waiting for the caller's word if it is still to come: false when it
  // cannot be made or the word was to withdraw (state() tells which).
  bool open();
  // Everything held written to the opened file: false when a write failed.
  bool flush();
  State state() const { return state_; }
  // Once opened.
  StorrowCore::DurableFileWriter& file() { return *file_; }

 private:
  static constexpr std::size_t kBufferBytes = 1 << 18;
  const std::filesystem::path path_;
  PdfFileRelease* const release_;
  State state_ = State::waiting;
  std::optional<StorrowCore::DurableFileWriter> file_;
  std::string buffer_;
};

}  // namespace Quillmere
