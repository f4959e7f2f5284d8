// Reads this process's mount table (/proc/self/mountinfo), so tests and the FUSE helper can see
// which mounts exist. Safe from any thread; every call reads the table afresh.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace TestSupport {

struct MountEntry {
  std::filesystem::path mountPoint;
  std::string fileSystemType;  // e.g. "ext4", "fuse.tarnwick-fuse"
  std::string source;          // the mount's source field (for FUSE, its fsname)
};

// Throws std::runtime_error when /proc/self/mountinfo cannot be read.
std::vector<MountEntry> readMountTable();

// Whether something is mounted exactly at `mountPoint`. Throws like readMountTable().
bool isMountPoint(const std::filesystem::path& mountPoint);

}  // namespace TestSupport
