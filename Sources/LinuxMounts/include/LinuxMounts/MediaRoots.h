// Where removable volumes are mounted on this system: the folders below which the desktop's
// automounter (udisks2) and the usual manual habits put them. A volume is a mount point
// directly below one of these roots; a root itself is no volume. Pure except currentUserName();
// any thread.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace LinuxMounts {

// /media/<user>, /run/media/<user>, /media, /mnt; "" or an unusable name leaves out the
// per-user roots.
std::vector<std::filesystem::path> standardMediaRoots(const std::string& userName);

// The name of the user this process runs as; "" when it has none.
std::string currentUserName();

// Whether `mountPoint` lies directly below one of `roots` and is none of them.
bool isVolumeMountPoint(const std::vector<std::filesystem::path>& roots, const std::filesystem::path& mountPoint);

}  // namespace LinuxMounts
