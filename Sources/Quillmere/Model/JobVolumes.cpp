#include "Model/JobVolumes.h"

namespace Quillmere {

bool awaitsUnmountedVolume(const std::filesystem::path& path, const MountLayout& layout,
                           const std::vector<std::filesystem::path>& mountPoints) {
  if (!layout.isMissing(path, mountPoints)) return false;
  auto root = layout.volumeRoot(path);
  std::error_code ec;
  std::filesystem::directory_iterator listing(*root, ec);
  return ec || listing == std::filesystem::directory_iterator();
}

void recordVolumes(QueueJob& job, VolumeService& volumes) {
  const auto mountPoints = volumes.mountPoints();
  auto holding = [&](const std::filesystem::path& path) -> std::optional<MountedVolume> {
    if (awaitsUnmountedVolume(path, volumes.layout(), mountPoints)) return std::nullopt;
    return volumes.volumeHolding(path);
  };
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
    if (volume->uuid) (*job.targetVolumeUUIDs)[destination.string()] = *volume->uuid;
  }
}

}  // namespace Quillmere
