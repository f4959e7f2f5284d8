#include "PdfOutput.h"

#include <utility>
#include <variant>

namespace Quillmere {

PdfOutput::PdfOutput(std::filesystem::path path, PdfFileRelease* release) : path_(std::move(path)), release_(release) {
  buffer_.reserve(kBufferBytes);
}

bool PdfOutput::take(const unsigned char* data, std::size_t length) {
  if (buffer_.size() + length > kBufferBytes) {
    // Held while the word is still to come and there is room; otherwise to the file, made now.
    const bool held =
        state_ == State::waiting && release_ != nullptr && !release_->word() && buffer_.size() + length <= kHeldBytes;
    if (!held && (!open() || !flush())) return false;
  }
  if (state_ != State::waiting && state_ != State::open) return false;
  buffer_.append(reinterpret_cast<const char*>(data), length);
  return true;
}

bool PdfOutput::open() {
  if (state_ == State::waiting) {
    if (release_ != nullptr && !release_->wait()) {
      state_ = State::withdrawn;
    } else {
      auto created = StorrowCore::DurableFileWriter::create(path_);
      if (auto* file = std::get_if<StorrowCore::DurableFileWriter>(&created)) {
        file_.emplace(std::move(*file));
        state_ = State::open;
      } else {
        state_ = State::notCreated;
      }
    }
  }
  return state_ == State::open;
}

bool PdfOutput::flush() {
  const bool written = buffer_.empty() || file_->write(buffer_.data(), buffer_.size());
  buffer_.clear();
  // What was held before the file was made need not be kept for the rest of the document.
  if (buffer_.capacity() > kBufferBytes) {
    std::string().swap(buffer_);
    buffer_.reserve(kBufferBytes);
  }
  return written;
}

}  // namespace Quillmere
