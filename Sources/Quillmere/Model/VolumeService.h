// The model's seam to the system's mount table and volume facts. The Linux layer reads
// /proc/self/mountinfo, sysfs, libudev, libblkid and statvfs; tests substitute a small fake.
// Called on the main thread; implementations may block briefly (no disk content is read).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Model/MountLayout.h"

namespace Quillmere {

// What the system reports about one mounted volume; each value may be unreported.
struct VolumeValues {
  std::optional<bool> removable;  // removable medium (memory cards, card readers)
  std::optional<bool> ejectable;  // can be detached by the user (USB disks, disk images)
  std::optional<bool> internal;   // on an internal bus (the computer's own disks)
  std::optional<bool> local;      // not a network file system
  std::optional<std::int64_t> capacity;
  std::optional<std::int64_t> available;

  friend bool operator==(const VolumeValues&, const VolumeValues&) = default;
};

struct MountedVolume {
  std::filesystem::path path;          // the mount point
  std::string name;                    // its label, or the mount point's last component
  std::optional<std::string> uuid;     // none for file systems without one
  std::optional<VolumeValues> values;  // none when they could not be read

  friend bool operator==(const MountedVolume&, const MountedVolume&) = default;
};

struct Capacity {
  std::int64_t total = 0;
  std::int64_t available = 0;
};

class VolumeService {
 public:
  virtual ~VolumeService() = default;

  // The volumes a person sees: mount points that are volume roots of layout(), in mount-table
  // order. Empty when the mount table cannot be read.
  virtual std::vector<MountedVolume> visibleVolumes() = 0;
  // Every mount point of the mount table, hidden ones included; empty when it cannot be read.
  virtual std::vector<std::filesystem::path> mountPoints() = 0;
  // Total and available bytes of the file system that holds the path.
  virtual std::optional<Capacity> capacity(const std::filesystem::path& path) = 0;
  // The mounted volume that holds a path (the volume itself, or any file or folder on it),
  // hidden mounts included: its mount point, UUID and values. None when the path does not
  // exist or its mount cannot be found.
  virtual std::optional<MountedVolume> volumeHolding(const std::filesystem::path& path) = 0;

  // Whether the volume mounted at this mount point has lost its device: a pulled card can stay
  // in the mount table for a moment after its reads fail. False when it cannot be told.
  virtual bool deviceGone(const std::filesystem::path& mountPoint) {
    (void)mountPoint;
    return false;
  }

  // Whether the mounted file system whose device number (a stat's st_dev) is `fileSystem` is
  // local rather than a network file system. Reads the mount table only, never the file system
  // itself, so a hung network mount cannot hold the caller. None when it cannot be told.
  virtual std::optional<bool> fileSystemIsLocal(std::uint64_t fileSystem) {
    (void)fileSystem;
    return std::nullopt;
  }
  // The answers of fileSystemIsLocal from one read of the mount table, for the questions of one
  // moment (the destination cards of one refresh). Used while this service lives.
  using LocalFileSystems = std::function<std::optional<bool>(std::uint64_t fileSystem)>;
  virtual LocalFileSystems readLocalFileSystems() {
    return [this](std::uint64_t fileSystem) { return fileSystemIsLocal(fileSystem); };
  }

  virtual const MountLayout& layout() const = 0;
};

}  // namespace Quillmere
