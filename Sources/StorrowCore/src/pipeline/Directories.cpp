#include "pipeline/Directories.h"

#include <cerrno>
#include <string>

#include "system/FileSystem.h"
#include "system/FolderSync.h"
#include "system/Guards.h"
#include "system/SystemError.h"

namespace StorrowCore::engine {

std::vector<std::string> createDirectories(const std::filesystem::path& folder,
                                           const std::function<void()>& beforeMaking) {
  FileSystem& fs = FileSystem::current();
  const std::string text = pathText(folder);
  std::vector<std::string> made;
  // The folder is there, reached through folders only: nothing to make, nothing to refuse.
  if (int fd = fs.openWithoutLinks(text, true); fd >= 0) {
    fs.close(fd);
    return made;
  }
  // Walk down from the root so each level is made inside an existing one.
  bool madeOne = false;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t next = text.find('/', at + 1);
    if (next == std::string::npos) next = text.size();
    const std::string prefix = text.substr(0, next);
    at = next;
    if (prefix.empty() || prefix.back() == '/') continue;  // "//" inside a path
    struct stat status {};
    if (fs.lstat(prefix, &status) == 0) {
      if (!S_ISDIR(status.st_mode)) throw ioError(prefix, ENOTDIR);
      continue;
    }
    if (errno != ENOENT) throw ioError(prefix, errno);
    if (beforeMaking && !madeOne) beforeMaking();
    madeOne = true;
    if (fs.mkdir(prefix, 0777) == 0) {
      made.push_back(prefix);
      continue;
    }
    int error = errno;
    // Someone else made it in between: fine as long as it is a folder.
    if (error == EEXIST && fs.lstat(prefix, &status) == 0 && S_ISDIR(status.st_mode)) continue;
    throw ioError(prefix, error);
  }
  return made;
}

int synchroniseFolder(const std::filesystem::path& folder) {
  return syncFolder(FileSystem::current(), pathText(folder));
}

}  // namespace StorrowCore::engine
