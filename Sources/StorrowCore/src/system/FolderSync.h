// The one rule for synchronising a folder (fsync of the folder itself), so that the names made,
// renamed or removed in it survive a power cut: the durable replace of the whole-file layer,
// the folders the copy pipeline publishes in and the folders it makes. Through the seam.
#pragma once

#include <string>

#include "system/FileSystem.h"

namespace StorrowCore::engine {

// Whether a failed fsync of a folder only says that the file system cannot synchronise folders
// at all (EINVAL, ENOTSUP/EOPNOTSUPP: some FUSE and network file systems), which leaves nothing
// to wait for. Every other failure (EIO first of all) means the folder's names may not survive.
bool folderSyncUnsupported(int errorNumber);

// Opens `folder` as a folder (read-only, O_DIRECTORY, the last component not followed) and
// fsyncs it. 0 when done or when the file system cannot synchronise folders; otherwise the
// errno of the failed open or fsync.
int syncFolder(FileSystem& fs, const std::string& folder);

}  // namespace StorrowCore::engine
