// The word of a caller that writes the other files of a report set while the PDF is drawn:
// whether the PDF's file may now be made and written (the other files are in place) or must
// never be (one of them failed). Until the word comes the PDF is drawn into memory, so that
// its file is made and fills only after the others, as when the files are written one after
// the other. The word is given once, from any thread.
#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>

namespace Quillmere {

class PdfFileRelease {
 public:
  void release() { give(true); }
  void withdraw() { give(false); }

  // The word, if it has come.
  std::optional<bool> word();
  // Waits for the word: true when released.
  bool wait();

 private:
  void give(bool released);

  std::mutex mutex_;
  std::condition_variable given_;
  std::optional<bool> released_;
};

}  // namespace Quillmere
