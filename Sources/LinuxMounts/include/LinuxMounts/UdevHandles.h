// Owning handles for libudev's reference-counted objects. Any thread, one handle per thread.
#pragma once

#include <libudev.h>

#include <memory>

namespace LinuxMounts {

struct UdevDeleter {
  void operator()(udev* u) const { udev_unref(u); }
  void operator()(udev_device* d) const { udev_device_unref(d); }
};
using UdevHandle = std::unique_ptr<udev, UdevDeleter>;
using UdevDevice = std::unique_ptr<udev_device, UdevDeleter>;

}  // namespace LinuxMounts
