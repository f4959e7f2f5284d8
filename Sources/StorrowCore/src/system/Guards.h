// The engine's file-system guards: refuse links and unsafe path texts, read a status without
// following links, require a directory, name a directory by device and inode, open for reading
// without following links, detect overlapping folders, check free space. They keep no state
// and answer for the moment of the call only. All throw StorrowError unless said otherwise.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "system/FileSystem.h"

namespace StorrowCore::engine {

// The path as text: absolute, no trailing "/" (the form every guard reports).
std::string pathText(const std::filesystem::path& path);

// unsafePath for a relative path or a "."/".." component (before any lstat); unsafePath with
// the link's own path when an existing component is a symbolic link; io when a component's
// status cannot be read for any reason but ENOENT. "/" itself is never examined.
void rejectLinks(const std::filesystem::path& path);
// What rejectLinksAndFind saw of a path besides its links, from the same calls.
struct PathFound {
  bool path = false;          // the path itself is there (false: its status read ENOENT)
  bool parentFolder = false;  // the folder above it is there, a folder, reached through folders
};
// rejectLinks, answering besides what it found on the way.
PathFound rejectLinksAndFind(const std::filesystem::path& path);
// lstat of the path; io on failure.
struct stat statInfo(const std::filesystem::path& path);
// rejectLinks + statInfo + must be a directory (unsafePath otherwise). Returns the path.
std::filesystem::path checkedDirectory(const std::filesystem::path& path);
// "device:inode" of a directory (both printed unsigned); io when unreadable, changed when
// the path is not a directory.
std::string identity(const std::filesystem::path& path);
// rejectLinks, then open read-only without following links (both in one call where the system
// has one). io when open fails.
FileDescriptor openRead(const std::filesystem::path& path);
// True when two folders are the same or one lies inside the other, by text or by identity
// of the existing ancestors. Never throws.
bool overlap(const std::filesystem::path& a, const std::filesystem::path& b);
// The room a file of `required` bytes must leave: min(required / 100, 64 MiB).
std::int64_t spaceMargin(std::int64_t required);
// insufficientSpace unless free space >= required + spaceMargin(required);
// io ("path：system text") when the file system's free space cannot be read. Returns the free
// space read.
std::int64_t checkSpace(const std::filesystem::path& path, std::int64_t required);

}  // namespace StorrowCore::engine
