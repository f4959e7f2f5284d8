/*
 * Records which mounted volumes hold a job's source and destinations, and later decides from that
 * record whether a path's disk is away. A recorded volume is judged by its mount point and device;
 * without a record, the mount layout and the content of the root folder decide. Recording skips
 * paths that await a disk, so they take the second route.
 */
#include "Model/JobVolumes.h"

#include <algorithm>

namespace Quillmere {

bool awaitsUnmountedVolume(const std::filesystem::path& path, const MountLayout& layout,
                           const std::vector<std::filesystem::path>& mountPoints) {
  if (!layout.isMissing(path, mountPoints)) return false;
  // The root is dereferenced unchecked, which relies on isMissing being true only for a path that
  // has a volume root.
  auto root = layout.volumeRoot(path);
  std::error_code ec;
  std::filesystem::directory_iterator listing(*root, ec);
  // An absent or unlistable root sets the error code and counts as waiting; a single entry of any
  // kind makes it a plain folder.
  return ec || listing == std::filesystem::directory_iterator();
}

bool volumeAway(const std::filesystem::path& path, const std::optional<std::string>& recordedVolume,
                VolumeService& volumes, const std::vector<std::filesystem::path>& mountPoints) {
  if (recordedVolume) {
    // On the root file system when queued: that disk cannot go away, and a folder there is
    // never waited for.
    auto recorded = standardizedPath(*recordedVolume);
    if (recorded == "/") return false;
    bool mounted = std::any_of(mountPoints.begin(), mountPoints.end(),
                               [&](const std::filesystem::path& point) { return standardizedPath(point) == recorded; });
    return !mounted || volumes.deviceGone(*recordedVolume);
  }
  if (awaitsUnmountedVolume(path, volumes.layout(), mountPoints)) return true;
  auto root = volumes.layout().volumeRoot(path);
  return root && volumes.deviceGone(*root);
}

std::optional<std::string> recordedTargetVolume(const QueueJob& job, const std::filesystem::path& destination) {
  if (!job.targetVolumePaths) return std::nullopt;
  auto it = job.targetVolumePaths->find(destination.string());
  if (it == job.targetVolumePaths->end()) return std::nullopt;
  return it->second;
}

void recordVolumes(QueueJob& job, VolumeService& volumes) {
  const auto mountPoints = volumes.mountPoints();
  auto holding = [&](const std::filesystem::path& path) -> std::optional<MountedVolume> {
    if (awaitsUnmountedVolume(path, volumes.layout(), mountPoints)) return std::nullopt;
    return volumes.volumeHolding(path);
  };
  // Cleared first, so a job recorded again keeps no volume from an earlier run when its source
  // cannot be placed now.
  job.sourceVolumePath.reset();
  job.sourceVolumeUUID.reset();
  if (auto volume = holding(job.configuration.source)) {
    job.sourceVolumePath = volume->path.string();
    job.sourceVolumeUUID = volume->uuid;
  }
  job.targetVolumeUUIDs.emplace();
  job.targetVolumePaths.emplace();
  for (const auto& destination : job.configuration.destinations) {
    auto volume = holding(destination);
    if (!volume) continue;
    (*job.targetVolumePaths)[destination.string()] = volume->path.string();
    // A volume without a UUID still has its path recorded, and volumeAway needs only the path.
    if (volume->uuid) (*job.targetVolumeUUIDs)[destination.string()] = *volume->uuid;
  }
}

}  // namespace Quillmere
