// Folder operations of the copy pipeline: making a target's missing parent folders and making
// a published name durable. Through the file-system seam; the caller's thread.
#pragma once

#include <filesystem>
#include <functional>

namespace StorrowCore::engine {

// Creates the folder and every missing folder above it (mode 0777 before the umask). An
// existing folder is fine. Throws StorrowError::io "path：system text" for the first folder
// that cannot be made (an existing non-folder gives ENOTDIR). Folders made stay on failure.
// `beforeMaking`, when given, runs once before the first folder is made; what it throws ends
// the call with nothing made.
void createDirectories(const std::filesystem::path& folder, const std::function<void()>& beforeMaking = {});

// fsync of a folder, so a rename or creation inside it survives a power cut. Opened read-only
// as a directory without following a link; every failure is ignored.
void synchroniseFolder(const std::filesystem::path& folder);

}  // namespace StorrowCore::engine
