/*
 * Opens a folder and fsyncs it, returning 0 also where folders cannot be synced and the errno of
 * any other failed open or fsync.
 */
#include "system/FolderSync.h"

#include <cerrno>

namespace StorrowCore::engine {

bool folderSyncUnsupported(int errorNumber) {
  return errorNumber == EINVAL || errorNumber == ENOTSUP || errorNumber == EOPNOTSUPP;
}

int syncFolder(FileSystem& fs, const std::string& folder) {
  FileDescriptor directory(fs.open(folder, OpenFor::directory));
  if (!directory.valid()) return errno;
  if (fs.fsync(directory.get()) != 0 && !folderSyncUnsupported(errno)) return errno;
  return 0;
}

}  // namespace StorrowCore::engine
