// The two fixed rules of the guarded eject: which folders hold the running system and the
// user's files (their volumes are never ejected), and which volume values prove a disk may
// be ejected. Pure; any thread.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "Model/VolumeService.h"

namespace Quillmere {

// "/", the system's own folders (/usr, /boot, /var, ...) and the home folder; the volume that
// holds any of them is a system volume.
std::vector<std::filesystem::path> systemFolders(const std::filesystem::path& homeFolder);

// The current user's home folder from the password database; none when it has no entry.
std::optional<std::filesystem::path> userHomeFolder();

// True when the values show a disk that is not fixed internal storage: not internal, or
// internal but removable or ejectable. Values that are missing, or that do not say whether
// the disk is internal, prove nothing and give false.
bool ejectableByValues(const std::optional<VolumeValues>& values);

}  // namespace Quillmere
