// A job's source and destination roots are held open (O_PATH) for the whole run: a held
// directory keeps its inode number even on file systems that number inodes on lookup, so the
// device checks compare like with like. Holds one descriptor; one thread.
#pragma once

#include <filesystem>

#include "system/FileSystem.h"
#include "system/Snapshot.h"

namespace StorrowCore::engine {

class HeldRoot {
 public:
  // Opens the folder without following a link in its last component. Throws
  // StorrowError::io "path：system text" when it cannot be opened.
  explicit HeldRoot(const std::filesystem::path& folder);

  // How inode numbers behave on the root's file system (stable when it cannot be told).
  InodeNumbers inodeNumbers() const { return inodeNumbers_; }

 private:
  FileDescriptor descriptor_;
  InodeNumbers inodeNumbers_ = InodeNumbers::stable;
};

}  // namespace StorrowCore::engine
