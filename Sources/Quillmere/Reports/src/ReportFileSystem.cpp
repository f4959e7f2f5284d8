/*
 * Wraps POSIX calls and StorrowCore's durable writes so that a failure becomes a FileSystemError
 * with its path and error number; the two status lookups answer false or no value instead. Folders
 * are made by recursion from the top down, so that a parent is there before its child.
 */
#include "ReportFileSystem.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "Reports/ReportErrors.h"
#include "StorrowCore/DurableFile.h"

namespace Quillmere::ReportFileSystem {
namespace {

// Call it straight after the failed call, as another call in between may change errno.
[[noreturn]] void fail(const std::filesystem::path& path) { throw FileSystemError(path, errno); }

}  // namespace

void createDirectories(const std::filesystem::path& folder) {
  std::filesystem::path path = folder.lexically_normal();
  if (!path.has_relative_path()) return;                   // the root
  if (path.filename().empty()) path = path.parent_path();  // "a/b/" names "a/b"
  struct stat status;
  if (::stat(path.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) return;
    // The stat succeeded and set no error, so fail needs one put in errno by hand.
    errno = ENOTDIR;
    fail(path);
  }
  if (errno != ENOENT) fail(path);
  // For "a/b/c" with only "a" there, this call makes "a/b" first; a lone relative name has no
  // parent and ends the recursion.
  if (path.has_parent_path() && path.parent_path() != path) createDirectories(path.parent_path());
  if (::mkdir(path.c_str(), 0777) != 0) {
    int error = errno;
    // Someone else made it in between: fine when it is a folder.
    if (error == EEXIST && ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) return;
    throw FileSystemError(path, error);
  }
  // The new folder's name is durable only once the folder above it is synchronised.
  const std::filesystem::path parent = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  if (auto failure = StorrowCore::flushFolder(parent)) throw FileSystemError(failure->path, failure->errorNumber);
}

std::vector<std::string> listDirectory(const std::filesystem::path& folder) {
  // glibc's opendir opens with O_DIRECTORY | O_CLOEXEC.
  DIR* directory = ::opendir(folder.c_str());
  if (directory == nullptr) fail(folder);
  std::vector<std::string> names;
  for (;;) {
    // A null from readdir means the end or a failure, told apart only by an errno cleared
    // beforehand.
    errno = 0;
    dirent* entry = ::readdir(directory);
    if (entry == nullptr) {
      int error = errno;
      ::closedir(directory);
      if (error != 0) throw FileSystemError(folder, error);
      return names;
    }
    std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
}

void removeFile(const std::filesystem::path& path) {
  if (::unlink(path.c_str()) != 0) fail(path);
}

bool exists(const std::filesystem::path& path) {
  struct stat status;
  // Also false when lstat fails for another reason, such as a parent folder that may not be
  // searched.
  return ::lstat(path.c_str(), &status) == 0;
}

void writeAtomically(const std::filesystem::path& target, std::string_view content) {
  if (auto failure = StorrowCore::writeFileDurably(target, content))
    throw FileSystemError(failure->path, failure->errorNumber);
}

std::optional<FileStatus> regularFileStatus(const std::filesystem::path& path) noexcept {
  struct stat status;
  if (::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return FileStatus{static_cast<std::int64_t>(status.st_size),
                    StorrowCore::dateFromTimespec(status.st_mtim.tv_sec, status.st_mtim.tv_nsec)};
}

}  // namespace Quillmere::ReportFileSystem
