// Whether a newly mounted volume is a camera card: a disk on the mmc bus (a card slot) always
// is; a USB disk is one when a camera folder lies at its root; anything else is not. Reads at
// most the four folder names on the volume, following no symbolic link. Any thread.
#pragma once

#include <array>
#include <filesystem>

#include "LinuxMounts/DiskBus.h"

namespace Dovecrest {

// Tested in this order; the first one present decides.
inline constexpr std::array<const char*, 4> cameraFolders{"DCIM", "PRIVATE/AVCHD", "PRIVATE/M4ROOT", "XDROOT"};

// Whether `relative` (a "/"-separated path) is a folder below `volumeRoot`, with no symbolic
// link on the way; a plain file of that name does not count.
bool isFolderOnVolume(const std::filesystem::path& volumeRoot, const char* relative);

bool isCameraCard(LinuxMounts::DiskBus bus, const std::filesystem::path& volumeRoot);

}  // namespace Dovecrest
