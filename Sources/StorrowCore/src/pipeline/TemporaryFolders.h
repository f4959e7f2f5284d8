// The folders a run puts temporaries in, each held with a shared lock (flock on the folder) from
// the moment the run first looks at a target there until its temporaries are gone. A run that
// ended without its clean-up (killed, a power cut, a disk pulled and mounted again) left its
// ".Fennoway-<UUID>.partial" files behind, held by nobody: the first run that finds no other
// run holding the folder (it gets the lock exclusively for a moment) removes them. A file not of
// that exact naming, or not a regular file, is never removed, nor anything in a folder another
// live run holds. Where the file system offers no such lock, nothing is held and nothing
// removed. The job's thread, through the file-system seam.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "system/FileSystem.h"

namespace StorrowCore::engine {

// Whether `name` is a temporary's name as the copy step makes it: ".Fennoway-", a UUID in
// upper-case text, ".partial".
bool isTemporaryName(std::string_view name);

class TemporaryFolders {
 public:
  // Folders held at most, each by a descriptor; further ones are neither held nor cleaned, so a
  // run into thousands of folders does not run out of descriptors for its copies.
  static constexpr std::size_t heldAtMost = 256;

  TemporaryFolders() = default;
  TemporaryFolders(const TemporaryFolders&) = delete;
  TemporaryFolders& operator=(const TemporaryFolders&) = delete;

  // Holds `folder` for the rest of the run, removing the leftovers in it when no other run
  // holds it; once per folder and run. Failures are not the run's: a folder that cannot be
  // opened or locked is simply not held (the copy then meets the folder's own failure).
  void hold(const std::filesystem::path& folder);

 private:
  std::map<std::string, FileDescriptor> held_;
};

}  // namespace StorrowCore::engine
