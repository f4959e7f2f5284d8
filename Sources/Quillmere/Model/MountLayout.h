// Where removable volumes are mounted on this system, and the one rule built on it: a volume
// root is a folder directly below one of the removable-media roots (/media/<user>/,
// /run/media/<user>/, /media/, /mnt/), and a path below a volume root is missing when that
// root is not in the mount table (an empty folder left behind by an unmount is no volume).
// Paths outside the roots are never missing. Immutable after construction; any thread.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace Quillmere {

class MountLayout {
 public:
  // Roots are absolute folders; the most specific root that holds a path decides.
  explicit MountLayout(const std::vector<std::filesystem::path>& roots);

  // The usual roots for a user name (LinuxMounts::standardMediaRoots; "" leaves out the
  // per-user roots).
  static MountLayout standard(const std::string& userName);

  const std::vector<std::filesystem::path>& roots() const { return roots_; }

  // The volume root of a path: root + the first component below it. No value for paths
  // outside every root, and for a root itself or a folder on the way to another root.
  std::optional<std::filesystem::path> volumeRoot(const std::filesystem::path& path) const;
  bool isVolumeRoot(const std::filesystem::path& mountPoint) const;

  // True when the path lies below a volume root that is none of the mount points.
  bool isMissing(const std::filesystem::path& path, const std::vector<std::filesystem::path>& mountPoints) const;

 private:
  std::vector<std::filesystem::path> roots_;  // normalised, longest first
};

// "/a/./b/../c/" -> "/a/c": the lexical standard form used to compare paths.
std::filesystem::path standardizedPath(const std::filesystem::path& path);

}  // namespace Quillmere
