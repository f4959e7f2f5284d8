/*
 * Opens a root folder as a path-only descriptor and classifies its inode numbers by file-system
 * type.
 */
#include "system/HeldRoot.h"

#include <cerrno>

#include "system/Guards.h"
#include "system/SystemError.h"

namespace StorrowCore::engine {

HeldRoot::HeldRoot(const std::filesystem::path& folder) {
  FileSystem& fs = FileSystem::current();
  const std::string text = pathText(folder);
  int fd = fs.open(text, OpenFor::pathOnly);
  if (fd < 0) throw ioError(text, errno);
  descriptor_ = FileDescriptor(fd);
  std::int64_t type = 0;
  // Asked of the descriptor, so the answer fits the folder held even if its path is renamed.
  if (fs.fileSystemType(descriptor_.get(), type) == 0) inodeNumbers_ = inodeNumbersForFileSystemType(type);
}

}  // namespace StorrowCore::engine
