// The Linux answer to "is this volume removable, ejectable, internal, local?", decided from
// what udev and sysfs say about the block device under a mount and from its file-system type.
// Pure; any thread.
#pragma once

#include <string_view>

#include "Model/VolumeService.h"

namespace Quillmere {

struct BlockDeviceFacts {
  bool blockDevice = false;     // the mount sits on a block device at all
  bool sysfsRemovable = false;  // the disk's "removable" attribute (card readers, sticks)
  bool onUsb = false;
  bool onMmc = false;  // a card in a built-in SD slot
  bool onFirewire = false;
  bool optical = false;
  bool loop = false;  // a disk image attached as a loop device

  friend bool operator==(const BlockDeviceFacts&, const BlockDeviceFacts&) = default;
};

// Network and remote file systems ("nfs4", "cifs", "fuse.sshfs", ...).
bool isNetworkFileSystem(std::string_view fsType);

// The four flags; a mount without a block device reports nothing about being internal.
// Capacity and available space are left for the caller.
VolumeValues volumeFlags(std::string_view fsType, const BlockDeviceFacts& facts);

}  // namespace Quillmere
