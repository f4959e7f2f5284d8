// Every temporary file name a pipeline run handed out, removed when the run ends, whatever the
// way out. A temporary published (renamed, or removed after compatible publishing) is told so
// and left alone then; the rest are removed. The job's thread.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "pipeline/PathTable.h"

namespace StorrowCore::engine {

class TemporaryFiles {
 public:
  TemporaryFiles() = default;
  TemporaryFiles(const TemporaryFiles&) = delete;
  TemporaryFiles& operator=(const TemporaryFiles&) = delete;
  // Removes every name not yet gone in the order handed out, ignoring errors.
  ~TemporaryFiles();

  // `temporary` as pathText gives it. Returns the index the name is kept under.
  std::size_t add(const std::string& temporary);
  std::string name(std::size_t index) const { return names_.path(static_cast<PathTable::Index>(index)); }
  // The temporary at `index` no longer has its name: the run's end has nothing to remove there.
  void gone(std::size_t index) { gone_.at(index) = true; }
  // Once every name handed out is gone, hands back what they take; nothing is left to remove.
  void releaseIfAllGone();

 private:
  // Each as its folder and name: a card of many files has a temporary per file and destination,
  // a few folders between them.
  PathTable names_;
  std::vector<bool> gone_;  // at the same index
};

}  // namespace StorrowCore::engine
