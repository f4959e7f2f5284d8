// The scan walks the source itself, folder descriptor by folder descriptor (openat), so that a
// folder renamed or swapped for a link during the walk can never lead it outside the source.
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <string_view>
#include <vector>

#include "StorrowCore/FinderOrder.h"
#include "StorrowCore/StorrowEngine.h"
#include "naming/SourcePath.h"
#include "naming/Utf8Text.h"
#include "scan/Classification.h"
#include "scan/ScannedStates.h"
#include "system/FileSystem.h"
#include "system/Guards.h"
#include "system/SystemError.h"

namespace StorrowCore {
namespace {

using namespace std::string_view_literals;
using engine::FileDescriptor;
using engine::FileSystem;

// Recycle bins and file-system repair folders of other systems; compared case-sensitively.
constexpr std::array kNeverScanned{"$RECYCLE.BIN"sv, "System Volume Information"sv, "lost+found"sv};

bool neverScanned(std::string_view name) {
  return std::find(kNeverScanned.begin(), kNeverScanned.end(), name) != kNeverScanned.end();
}

// Linux has no hidden flag: a leading "." is what hides a name.
bool hidden(std::string_view name) { return !name.empty() && name.front() == '.'; }

// A name that is not UTF-8 could not be shown, stored in JSON or reported faithfully, so the
// scan refuses it rather than leave the file out without a word.
StorrowError notUtf8(const std::string& path) { return StorrowError::unsafePath(engine::replacingInvalidUtf8(path)); }

StorrowError walkError(const std::string& path, int errorNumber) {
  return engine::ioError(engine::replacingInvalidUtf8(path), errorNumber);
}

// Classification, scope and filter for one regular file `name` in folders with `marks`; none
// when it is not listed. A file in scope that the filter leaves out is counted in `filteredOut`.
std::optional<MediaFile> admitted(const engine::FolderMarks& marks, std::string_view name, std::string relativePath,
                                  const struct stat& status, bool mediaOnly, const std::optional<ScanOptions>& options,
                                  std::int64_t& filteredOut) {
  if (engine::isSonyVideoThumbnailIn(marks, name)) return std::nullopt;
  const MediaCategory category = engine::categoryIn(marks, name);
  if (mediaOnly && (category == MediaCategory::sidecar || category == MediaCategory::other)) return std::nullopt;
  if (options) {
    // Clip descriptions inside proxy folders go with the proxies they describe.
    const Date modified = dateFromTimespec(status.st_mtim.tv_sec, status.st_mtim.tv_nsec);
    if ((options->excludeVideoProxies.value_or(false) && category == MediaCategory::sidecar &&
         engine::hasProxyMarkerIn(marks, name)) ||
        // The filters read only the name's extension.
        !options->includes(std::filesystem::path(name), category, modified)) {
      ++filteredOut;
      return std::nullopt;
    }
  }
  return MediaFile{std::move(relativePath), static_cast<std::int64_t>(status.st_size), category};
}

// One open folder of the walk and the entries of it still to visit. What its path says about
// its files is worked out once, as they all share it.
struct Folder {
  FileDescriptor descriptor;
  std::string relativePrefix;  // "" for the source, else "a/b/"
  std::string pathPrefix;      // the folder's path with a "/" after it
  engine::FolderMarks marks;
  std::vector<engine::DirectoryEntry> entries;
  std::size_t next = 0;
};

// `fd` is the result of the open call just made (errno still untouched on failure); `path` names
// the folder in errors, `pathPrefix` is its path with a "/" after it.
Folder openedFolder(FileSystem& fs, int fd, const std::string& path, std::string pathPrefix,
                    std::string relativePrefix) {
  if (fd < 0) throw walkError(path, errno);
  const engine::FolderMarks marks = engine::folderMarks(pathPrefix);
  Folder folder{FileDescriptor(fd), std::move(relativePrefix), std::move(pathPrefix), marks, {}, 0};
  if (fs.listDirectory(folder.descriptor.get(), folder.entries) != 0) throw walkError(path, errno);
  return folder;
}

// Depth-first, pre-order: a folder's entries in the order the system lists them, each
// sub-folder entered right after it is seen. Only `control` is shared with other threads.
std::vector<MediaFile> walk(const std::string& source, bool mediaOnly, const std::optional<ScanOptions>& options,
                            CopyControl& control, std::int64_t& filteredOut, std::vector<engine::Snapshot>& states) {
  FileSystem& fs = FileSystem::current();
  std::vector<MediaFile> files;
  std::vector<Folder> stack;
  // Each prefix is made before its open call, which leaves errno for openedFolder to read.
  std::string sourcePrefix = engine::sourceFilePath(source, "");
  const int sourceFd = fs.open(source, engine::OpenFor::directory);
  stack.push_back(openedFolder(fs, sourceFd, source, std::move(sourcePrefix), ""));
  while (!stack.empty()) {
    Folder& folder = stack.back();
    if (folder.next == folder.entries.size()) {
      stack.pop_back();
      continue;
    }
    const std::string name = std::move(folder.entries[folder.next++].name);
    if (hidden(name)) continue;  // neither listed nor entered, as if it were not there

    control.checkpoint();
    // The full path is needed only for the errors below and a sub-folder.
    auto path = [&] { return folder.pathPrefix + name; };
    struct stat status {};
    if (fs.fstatAt(folder.descriptor.get(), name, &status) != 0) {
      const int error = errno;
      throw walkError(path(), error);
    }

    if (neverScanned(name)) continue;
    if (S_ISLNK(status.st_mode)) continue;  // never followed
    const bool directory = S_ISDIR(status.st_mode);
    if (!directory && !S_ISREG(status.st_mode)) continue;  // devices, pipes, sockets
    if (!engine::isValidUtf8(name)) throw notUtf8(path());

    std::string relativePath = folder.relativePrefix + name;
    if (directory) {
      relativePath += '/';
      const std::string folderPath = path();
      std::string folderPrefix = folderPath + '/';
      const int fd = fs.openAt(folder.descriptor.get(), name, engine::OpenFor::directory);
      // `folder` is not used past this point: the push may move it.
      stack.push_back(openedFolder(fs, fd, folderPath, std::move(folderPrefix), std::move(relativePath)));
      continue;
    }
    if (auto file = admitted(folder.marks, name, std::move(relativePath), status, mediaOnly, options, filteredOut)) {
      files.push_back(std::move(*file));
      states.push_back(engine::snapshotOf(status));
    }
  }
  return files;
}

}  // namespace

ScanResult StorrowEngine::scan(const std::filesystem::path& source, bool mediaOnly,
                               const std::optional<ScanOptions>& options, CopyControl& control) {
  return engine::scanWithStates(source, mediaOnly, options, control).result;
}

namespace engine {

ScannedFiles scanWithStates(const std::filesystem::path& source, bool mediaOnly,
                            const std::optional<ScanOptions>& options, CopyControl& control) {
  const std::string sourcePath = engine::pathText(source);
  if (!engine::isValidUtf8(sourcePath)) throw notUtf8(sourcePath);
  engine::rejectLinks(source);
  const struct stat status = engine::statInfo(source);

  ScannedFiles scanned;
  ScanResult& result = scanned.result;
  if (S_ISREG(status.st_mode)) {
    const std::string_view name = engine::lastComponent(sourcePath);
    if (auto file = admitted(engine::folderMarks(sourcePath), name, std::string(name), status, mediaOnly, options,
                             result.filteredOut)) {
      result.files.push_back(std::move(*file));
      scanned.states.push_back(engine::snapshotOf(status));
    }
    return scanned;
  }

  engine::checkedDirectory(source);
  std::vector<Snapshot> states;
  std::vector<MediaFile> files = walk(sourcePath, mediaOnly, options, control, result.filteredOut, states);
  std::vector<std::string_view> paths;
  paths.reserve(files.size());
  for (const MediaFile& file : files) paths.push_back(file.relativePath);
  const std::vector<std::size_t> order = finderOrder(paths);
  result.files.reserve(files.size());
  scanned.states.reserve(files.size());
  for (std::size_t index : order) {
    result.files.push_back(std::move(files[index]));
    scanned.states.push_back(states[index]);
  }
  return scanned;
}

}  // namespace engine

}  // namespace StorrowCore
