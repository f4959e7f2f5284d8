/*
 * Keeps one optional answer under a mutex: the first call of give settles it, later ones change
 * nothing, and waiters see the same answer.
 */
#include "PdfFileRelease.h"

namespace Quillmere {

std::optional<bool> PdfFileRelease::word() {
  std::lock_guard lock(mutex_);
  return released_;
}

bool PdfFileRelease::wait() {
  std::unique_lock lock(mutex_);
  given_.wait(lock, [&] { return released_.has_value(); });
  return *released_;
}

void PdfFileRelease::give(bool released) {
  {
    std::lock_guard lock(mutex_);
    if (!released_) released_ = released;
  }
  given_.notify_all();
}

}  // namespace Quillmere
