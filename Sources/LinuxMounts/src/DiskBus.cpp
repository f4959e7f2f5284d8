#include "LinuxMounts/DiskBus.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <string_view>

namespace LinuxMounts {
namespace {

bool hasAncestor(udev_device* device, const char* subsystem, const char* devtype) {
  return udev_device_get_parent_with_subsystem_devtype(device, subsystem, devtype) != nullptr;
}

}  // namespace

std::optional<dev_t> blockDeviceOf(const MountEntry& entry) {
  if (entry.major != 0) return makedev(entry.major, entry.minor);
  if (entry.source.rfind("/dev/", 0) != 0) return std::nullopt;
  struct stat status {};
  if (::stat(entry.source.c_str(), &status) != 0 || !S_ISBLK(status.st_mode)) return std::nullopt;
  return status.st_rdev;
}

DiskBus diskBusOf(udev_device* device) {
  // The MMC host decides before the transport: an SD card behind a USB-attached card-reader
  // chip that the kernel drives as an MMC host is still a card in a slot.
  if (hasAncestor(device, "mmc", nullptr)) return DiskBus::mmc;
  if (hasAncestor(device, "usb", "usb_device")) return DiskBus::usb;
  const char* bus = udev_device_get_property_value(device, "ID_BUS");
  if (bus && std::string_view(bus) == "usb") return DiskBus::usb;
  return DiskBus::other;
}

std::optional<UdevDisks> UdevDisks::open() {
  UdevHandle context(udev_new());
  if (!context) return std::nullopt;
  return UdevDisks(std::move(context));
}

DiskBus UdevDisks::busOf(const MountEntry& entry) const {
  auto number = blockDeviceOf(entry);
  if (!number) return DiskBus::none;
  UdevDevice device(udev_device_new_from_devnum(context_.get(), 'b', *number));
  if (!device) return DiskBus::none;
  return diskBusOf(device.get());
}

}  // namespace LinuxMounts
