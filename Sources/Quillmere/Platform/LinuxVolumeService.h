// The mount table and volume facts on Linux: /proc/self/mountinfo for the mounts, libudev and
// sysfs for the device's bus and removable flag, its UUID and label (libblkid when udev does
// not know them), statvfs for the sizes. Main thread; each call reads the table afresh
// (readLocalFileSystems once for the answers it gives).
#pragma once

#include <filesystem>

#include "Model/VolumeService.h"

namespace Quillmere {

class LinuxVolumeService : public VolumeService {
 public:
  explicit LinuxVolumeService(MountLayout layout, std::filesystem::path mountTable = "/proc/self/mountinfo",
                              std::filesystem::path blockDevices = "/sys/dev/block");

  std::vector<MountedVolume> visibleVolumes() override;
  std::vector<std::filesystem::path> mountPoints() override;
  std::optional<Capacity> capacity(const std::filesystem::path& path) override;
  std::optional<MountedVolume> volumeHolding(const std::filesystem::path& path) override;
  // A block-device mount whose device number no longer appears under /sys/dev/block.
  bool deviceGone(const std::filesystem::path& mountPoint) override;
  // The type of the first mount in the table whose device number is `fileSystem`.
  std::optional<bool> fileSystemIsLocal(std::uint64_t fileSystem) override;
  LocalFileSystems readLocalFileSystems() override;
  const MountLayout& layout() const override { return layout_; }

  // How often the mount table was read (for tests and diagnostics).
  std::uint64_t tableReads() const { return tableReads_; }

 private:
  MountLayout layout_;
  std::filesystem::path mountTable_;
  std::filesystem::path blockDevices_;
  std::uint64_t tableReads_ = 0;

  std::optional<std::string> readTable();
};

}  // namespace Quillmere
