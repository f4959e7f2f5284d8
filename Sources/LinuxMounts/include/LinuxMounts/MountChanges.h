// The difference between two readings of the mount table, for the mount points a caller cares
// about. A mount point counts by its visible mount (the newest of those stacked on it): a
// remount keeps its mount id and device and is no change; an unmount followed by a new mount,
// or a mount over another, is one change even when both happened between two readings. The
// kernel hands the id and the anonymous device of an unmounted file system to the next mount,
// so a new mount that takes both over at the same point within one reading looks like the old
// one; a watch woken for every change reads between them unless they come microseconds apart.
// Pure; any thread.
#pragma once

#include <filesystem>
#include <functional>
#include <vector>

#include "LinuxMounts/MountInfo.h"

namespace LinuxMounts {

struct MountChange {
  enum class Kind { mounted, unmounted };
  Kind kind = Kind::mounted;
  MountEntry entry;  // the mount that went (unmounted) or the one now visible (mounted)

  friend bool operator==(const MountChange&, const MountChange&) = default;
};

// Which mount points take part; the others are left out of both tables.
using MountPointFilter = std::function<bool(const std::filesystem::path& mountPoint)>;

// Every counted mount point whose visible mount went or was replaced is unmounted, in the order
// of the old table; then every one that appeared or was replaced is mounted, in the order of the
// new table.
std::vector<MountChange> mountChanges(const std::vector<MountEntry>& before, const std::vector<MountEntry>& after,
                                      const MountPointFilter& counts);

}  // namespace LinuxMounts
