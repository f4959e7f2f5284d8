/*
 * Builds the folders below which volumes are expected to be mounted and tests whether a mount
 * point lies directly in one of them. Paths are compared as normalized text, so symbolic links are
 * not resolved.
 */
#include "LinuxMounts/MediaRoots.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>

namespace LinuxMounts {
namespace {

// "/a/./b/../c/" -> "/a/c".
std::filesystem::path standardized(const std::filesystem::path& path) {
  auto normal = path.lexically_normal();
  // A trailing slash survives normalization as an empty filename, which would make "/mnt/" differ
  // from "/mnt"; "/" stays "/".
  if (normal.has_parent_path() && !normal.has_filename()) normal = normal.parent_path();
  return normal;
}

}  // namespace

std::vector<std::filesystem::path> standardMediaRoots(const std::string& userName) {
  std::vector<std::filesystem::path> roots;
  // The name must be one plain path component; a slash or ".." would move the root elsewhere.
  if (!userName.empty() && userName.find('/') == std::string::npos && userName != "." && userName != "..") {
    roots.push_back(std::filesystem::path("/media") / userName);
    roots.push_back(std::filesystem::path("/run/media") / userName);
  }
  roots.emplace_back("/media");
  roots.emplace_back("/mnt");
  return roots;
}

std::string currentUserName() {
  if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_name) return entry->pw_name;
  return {};
}

bool isVolumeMountPoint(const std::vector<std::filesystem::path>& roots, const std::filesystem::path& mountPoint) {
  auto point = standardized(mountPoint);
  if (!point.is_absolute() || point == point.root_path()) return false;
  auto isRoot = [&](const std::filesystem::path& path) {
    return std::any_of(roots.begin(), roots.end(),
                       [&](const std::filesystem::path& root) { return standardized(root) == path; });
  };
  // With roots /media/ann and /media, /media/ann/CARD passes, /media/ann fails as a root itself,
  // and /media/ann/CARD/sub is too deep.
  return isRoot(point.parent_path()) && !isRoot(point);
}

}  // namespace LinuxMounts
