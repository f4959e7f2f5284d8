// Folder operations of the copy pipeline: making a target's missing parent folders and making
// a published name durable. Through the file-system seam; the caller's thread.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace StorrowCore::engine {

// Creates the folder and every missing folder above it (mode 0777 before the umask). An
// existing folder is fine. Returns the folders it made, from the top down. Throws
// StorrowError::io "path：system text" for the first folder that cannot be made (an existing
// non-folder gives ENOTDIR). Folders made stay on failure. `beforeMaking`, when given, runs once
// before the first folder is made; what it throws ends the call with nothing made.
// A made folder's name is durable only once the folder above it is synchronised: the caller's.
std::vector<std::string> createDirectories(const std::filesystem::path& folder,
                                           const std::function<void()>& beforeMaking = {});

// fsync of a folder, so a rename or creation inside it survives a power cut (syncFolder,
// FolderSync.h): 0, or the errno of a failure that means the folder's names may not survive.
int synchroniseFolder(const std::filesystem::path& folder);

}  // namespace StorrowCore::engine
