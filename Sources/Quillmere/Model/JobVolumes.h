// The volumes of a queued job: which ones it records when it is queued (by enqueueing and by a
// retry from the history alike), and when a path without a recorded volume waits for one.
// One rule covers both: a path below a volume root of the mount layout whose root is not
// mounted and holds nothing is an unmounted disk's empty mount folder, never a destination of
// its own; a root folder that is not mounted but holds files is a plain folder of the disk it
// lies on. Main thread (the volume service's thread); reads the mount table and lists at most
// one folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Model/QueueJob.h"
#include "Model/VolumeService.h"

namespace Quillmere {

// Whether the path lies below a volume root of the layout that none of the mount points is
// and that is absent or an empty folder (one that cannot be listed counts as empty).
bool awaitsUnmountedVolume(const std::filesystem::path& path, const MountLayout& layout,
                           const std::vector<std::filesystem::path>& mountPoints);

// Whether a path of a job is away now. With the volume recorded when the job was queued: that
// volume is not mounted or has lost its device (one recorded on the root file system never
// is); without one (a volume that could not be placed, a job of an earlier version, or one
// queued while its disk was away): the path awaits an unmounted volume, or the volume root
// that holds it has lost its device.
bool volumeAway(const std::filesystem::path& path, const std::optional<std::string>& recordedVolume,
                VolumeService& volumes, const std::vector<std::filesystem::path>& mountPoints);

// The volume the job recorded for one of its destinations; none when it recorded none.
std::optional<std::string> recordedTargetVolume(const QueueJob& job, const std::filesystem::path& destination);

// Records the volumes that hold the job's source and its configuration's destinations: the
// source's mount point and UUID, and each destination's mount point and (when it has one) UUID.
// A path the service cannot place, or one that awaits an unmounted volume, is left out, so
// the wait rule of the layout decides for it when the job runs.
void recordVolumes(QueueJob& job, VolumeService& volumes);

}  // namespace Quillmere
