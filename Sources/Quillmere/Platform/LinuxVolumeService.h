// The mount table and volume facts on Linux: /proc/self/mountinfo for the mounts, libudev and
// sysfs for the device's bus and removable flag, its UUID and label (libblkid when udev does
// not know them), statvfs for the sizes. Main thread; each call reads the table afresh.
#pragma once

#include <filesystem>

#include "Model/VolumeService.h"

namespace Quillmere {

class LinuxVolumeService : public VolumeService {
 public:
  explicit LinuxVolumeService(MountLayout layout,
                              std::filesystem::path mountTable = "/proc/self/mountinfo");

  std::vector<MountedVolume> visibleVolumes() override;
  std::vector<std::filesystem::path> mountPoints() override;
  std::optional<Capacity> capacity(const std::filesystem::path& path) override;
  const MountLayout& layout() const override { return layout_; }

 private:
  MountLayout layout_;
  std::filesystem::path mountTable_;
};

}  // namespace Quillmere
