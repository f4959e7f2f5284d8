/*
 * Decides by comparing path components which folder counts as a volume root, and whether the
 * volume holding a path is mounted. The constructor filters and orders the roots, volumeRoot
 * matches a path against them, and isVolumeRoot and isMissing both build on its answer.
 */
#include "Model/MountLayout.h"

#include <algorithm>

#include "LinuxMounts/MediaRoots.h"
#include "StorrowCore/FileUrl.h"

namespace Quillmere {
namespace {

// Whether `path` lies strictly inside `folder` (both standardized); gives the first component below it.
std::optional<std::filesystem::path> firstComponentBelow(const std::filesystem::path& path,
                                                         const std::filesystem::path& folder) {
  // Whole components are compared, so /media2 is not below /media.
  auto p = path.begin();
  for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
    if (p == path.end() || *p != *f) return std::nullopt;
  }
  if (p == path.end()) return std::nullopt;
  return *p;
}

}  // namespace

std::filesystem::path standardizedPath(const std::filesystem::path& path) {
  // lexically_normal keeps a trailing slash, which would make /a/c/ and /a/c unequal.
  auto normal = path.lexically_normal();
  return StorrowCore::withoutTrailingSlash(normal);
}

MountLayout::MountLayout(const std::vector<std::filesystem::path>& roots) {
  for (const auto& root : roots) {
    auto standard = standardizedPath(root);
    // With "/" as a root, /home would be a volume root and count as missing unless it were a mount
    // point.
    if (standard.is_absolute() && standard != "/" && std::find(roots_.begin(), roots_.end(), standard) == roots_.end())
      roots_.push_back(standard);
  }
  // Deepest first: were /media tried before /media/ann, /media/ann/CARD would yield the candidate
  // /media/ann, itself a root, and end without a value.
  std::stable_sort(roots_.begin(), roots_.end(), [](const auto& a, const auto& b) {
    return std::distance(a.begin(), a.end()) > std::distance(b.begin(), b.end());
  });
}

MountLayout MountLayout::standard(const std::string& userName) {
  return MountLayout(LinuxMounts::standardMediaRoots(userName));
}

std::optional<std::filesystem::path> MountLayout::volumeRoot(const std::filesystem::path& path) const {
  auto standard = standardizedPath(path);
  if (!standard.is_absolute()) return std::nullopt;
  for (const auto& root : roots_) {
    auto component = firstComponentBelow(standard, root);
    if (!component) continue;
    auto candidate = root / *component;
    // A folder on the way to a more specific root (/media/<user>) is not a volume.
    for (const auto& other : roots_)
      if (other == candidate || firstComponentBelow(other, candidate)) return std::nullopt;
    return candidate;
  }
  return std::nullopt;
}

bool MountLayout::isVolumeRoot(const std::filesystem::path& mountPoint) const {
  auto root = volumeRoot(mountPoint);
  // /media/ann/CARD/DCIM has a volume root but is not one.
  return root && *root == standardizedPath(mountPoint);
}

bool MountLayout::isMissing(const std::filesystem::path& path,
                            const std::vector<std::filesystem::path>& mountPoints) const {
  auto root = volumeRoot(path);
  if (!root) return false;
  // An empty list makes every path that has a volume root missing.
  for (const auto& mountPoint : mountPoints)
    if (standardizedPath(mountPoint) == *root) return false;
  return true;
}

}  // namespace Quillmere
