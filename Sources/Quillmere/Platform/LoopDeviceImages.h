// The mounted disk images on Linux: loop devices that have a backing file
// (/sys/block/loopN/loop/backing_file), joined with the mount table by device number, the
// loop device's partitions included. Reads sysfs and the mount table afresh on every call;
// any thread.
#pragma once

#include <filesystem>

#include "Model/DiskImageLister.h"

namespace Quillmere {

class LoopDeviceImages : public DiskImageLister {
 public:
  explicit LoopDeviceImages(std::filesystem::path sysBlock = "/sys/block",
                            std::filesystem::path mountTable = "/proc/self/mountinfo");

  // None when sysfs or the mount table cannot be read.
  std::optional<std::set<std::string>> mountPoints() override;

 private:
  std::filesystem::path sysBlock_;
  std::filesystem::path mountTable_;
};

}  // namespace Quillmere
