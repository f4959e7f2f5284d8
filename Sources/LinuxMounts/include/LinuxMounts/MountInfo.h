// The kernel's mount table (/proc/self/mountinfo), one entry per line. Fields that hold paths
// come with spaces, tabs, line feeds and backslashes escaped as three octal digits ("\040");
// they are unescaped here. Pure; any thread.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace LinuxMounts {

struct MountEntry {
  int mountId = 0;
  int parentId = 0;
  unsigned major = 0;
  unsigned minor = 0;
  std::string root;  // the mounted folder of the file system
  std::filesystem::path mountPoint;
  std::string options;  // per-mount options ("rw,nosuid,...")
  std::string fsType;   // "vfat", "ext4", "fuse.sshfs", ...
  std::string source;   // "/dev/sdb1", "server:/share", ...
  std::string superOptions;

  friend bool operator==(const MountEntry&, const MountEntry&) = default;
};

// "\040" -> " "; any other backslash is kept as it is.
std::string unescapeMountField(std::string_view field);

// Every well-formed line, in table order; malformed lines are skipped.
std::vector<MountEntry> parseMountInfo(std::string_view text);

}  // namespace LinuxMounts
