// The report library's folder work: creating, listing and removing, a destination's status,
// and the durable replacement of report files (the engine's DurableFile.h, whose reads and
// writes every report file goes through). Failures throw FileSystemError ("path：system
// text") with errno read at once. Any thread; nothing is shared between calls.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "StorrowCore/Date.h"

namespace Quillmere::ReportFileSystem {

// Creates `folder` and its missing parents (mode 0777 before the umask), each made durable in
// the folder above it (StorrowCore::flushFolder); an existing folder is fine. Throws
// FileSystemError; folders made before the failure stay.
void createDirectories(const std::filesystem::path& folder);

// The names in `folder` in the order the system gives them ("." and ".." left out).
// Throws FileSystemError.
std::vector<std::string> listDirectory(const std::filesystem::path& folder);

// Removes one file. Throws FileSystemError; a missing file is an error too (ENOENT).
void removeFile(const std::filesystem::path& path);

// True when something (of any type, links not followed) is at `path`.
bool exists(const std::filesystem::path& path);

// Replaces `target` with `content` so that a reader, also after a power cut, sees the old or
// the new file, never a part (StorrowCore::writeFileDurably: temporary, fsync, rename, folder
// fsync). Throws FileSystemError; `target` keeps its old content unless the rename happened.
void writeAtomically(const std::filesystem::path& target, std::string_view content);

struct FileStatus {
  std::int64_t size = 0;
  StorrowCore::Date modifiedAt;
};
// Size and content modification time of the regular file at `path` (links not followed);
// no value when it cannot be read or is something else. Never throws.
std::optional<FileStatus> regularFileStatus(const std::filesystem::path& path) noexcept;

}  // namespace Quillmere::ReportFileSystem
