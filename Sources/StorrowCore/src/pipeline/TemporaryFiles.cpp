/*
 * Keeps names and their flags at matching indexes; destruction unlinks those still unflagged.
 */
#include "pipeline/TemporaryFiles.h"

#include <algorithm>

#include "system/FileSystem.h"

namespace StorrowCore::engine {

TemporaryFiles::~TemporaryFiles() {
  FileSystem& fs = FileSystem::current();
  for (std::size_t index = 0; index < gone_.size(); ++index)
    if (!gone_[index]) fs.unlink(name(index));
}

std::size_t TemporaryFiles::add(const std::string& temporary) {
  const std::size_t index = names_.add(temporary);
  gone_.push_back(false);
  return index;
}

void TemporaryFiles::releaseIfAllGone() {
  if (!std::all_of(gone_.begin(), gone_.end(), [](bool gone) { return gone; })) return;
  // Assigning fresh objects frees the storage, which clear() need not do; indexes given out
  // earlier stop being valid here.
  names_ = PathTable();
  gone_ = std::vector<bool>();
}

}  // namespace StorrowCore::engine
