// What a mount sits on: the block device under it and the bus of that device's disk, as udev
// describes them. A card in a built-in slot (or in a reader whose driver presents it as an MMC
// host) is on the mmc bus; sticks and most card readers are on usb. Reads udev's database and
// sysfs; any thread, one context per thread.
#pragma once

#include <sys/types.h>

#include <optional>

#include "LinuxMounts/MountInfo.h"
#include "LinuxMounts/UdevHandles.h"

namespace LinuxMounts {

enum class DiskBus {
  none,  // no block device under the mount (tmpfs, FUSE, network, overlay)
  mmc,
  usb,
  other,  // ata, nvme, scsi, virtio, loop, ...
};

// The block device under a mount: its own device number, or for file systems that report an
// anonymous one (btrfs, fuseblk) the device named as the mount's source.
std::optional<dev_t> blockDeviceOf(const MountEntry& entry);

// The bus of the disk of a block device (a partition counts as its disk).
DiskBus diskBusOf(udev_device* device);

class UdevDisks {
 public:
  // None when no udev context can be had.
  static std::optional<UdevDisks> open();

  DiskBus busOf(const MountEntry& entry) const;
  udev* context() const { return context_.get(); }

 private:
  explicit UdevDisks(UdevHandle context) : context_(std::move(context)) {}
  UdevHandle context_;
};

}  // namespace LinuxMounts
