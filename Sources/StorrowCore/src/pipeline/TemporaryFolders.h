// The folders a run puts temporaries in, each held with a shared lock (flock on the folder) from
// the moment the run first looks at a target there until its temporaries are gone. A run that
// ended without its clean-up (killed, a power cut, a disk pulled and mounted again) left its
// ".Fennoway-<UUID>.partial" files behind, held by nobody: the first run that finds no other
// run holding the folder (it gets the lock exclusively for a moment) removes them. A file not of
// that exact naming, or not a regular file, is never removed, nor anything in a folder another
// live run holds. Where the file system offers no such lock, nothing is held and nothing
// removed. The copy step makes its temporaries through the held folders' descriptors. The job's
// thread, through the file-system seam.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "system/FileSystem.h"
#include "system/Snapshot.h"

namespace StorrowCore::engine {

// Whether `name` is a temporary's name as the copy step makes it: ".Fennoway-", a UUID in
// upper-case text, ".partial".
bool isTemporaryName(std::string_view name);

class TemporaryFolders {
 public:
  // Folders held at most, each by a descriptor (replaced ones included); further ones are neither
  // held nor cleaned, so a run into thousands of folders does not run out of descriptors for its
  // copies.
  static constexpr std::size_t heldAtMost = 256;

  TemporaryFolders() = default;
  TemporaryFolders(const TemporaryFolders&) = delete;
  TemporaryFolders& operator=(const TemporaryFolders&) = delete;

  // Holds `folder` for the rest of the run, removing the leftovers in it when no other run
  // holds it; once per folder and run. On a volume whose inode numbers last (`inodes`), a path
  // that leads to another folder now has that one held from then on, and the one held before
  // stays held (its temporaries are this run's) until the run ends; where they do not last, a
  // folder's number tells nothing, and the folder first held stays the only one. Failures are
  // not the run's: a folder that cannot be opened or locked is simply not held (the copy then
  // meets the folder's own failure).
  void hold(const std::filesystem::path& folder, InodeNumbers inodes);

  // The descriptor of a held folder (by its path text), through which the copy step makes its
  // temporaries there without looking the path up again; -1 when the folder is not held, and
  // where inode numbers do not last (nothing tells there whether the path still leads to it).
  // With `device`, also the file system the held folder is on.
  int descriptor(const std::string& folder, InodeNumbers inodes, dev_t* device = nullptr) const;
  // The descriptor of a held folder when its path still leads to the folder held, read without
  // following a link in the last component (one status read); else -1, and always -1 where inode
  // numbers do not last. Where the path leads elsewhere (a folder or a link swapped in, another
  // disk mounted), or cannot be read, the caller walks it as for a folder not held, which tells
  // which it was.
  int stillHeld(const std::string& folder, InodeNumbers inodes) const;

 private:
  struct Held {
    FileDescriptor descriptor;
    dev_t device = 0;
    ino_t inode = 0;
  };
  // Whether the path still leads to the folder held (one status read).
  static bool leadsTo(const std::string& folder, const Held& held);

  std::map<std::string, Held> held_;
  std::vector<FileDescriptor> replaced_;  // held before another folder took their path
};

}  // namespace StorrowCore::engine
