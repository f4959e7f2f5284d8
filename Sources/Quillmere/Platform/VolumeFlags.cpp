/*
 * Decides a mount's flags in two steps: the file-system type alone settles whether it is local,
 * then the device facts settle the other three. Those three hang together, since internal comes
 * out as the exact opposite of ejectable.
 */
#include "Platform/VolumeFlags.h"

#include <array>

namespace Quillmere {

bool isNetworkFileSystem(std::string_view fsType) {
  // Whole names are compared, case included, so a FUSE mount matches only with its "fuse." prefix
  // in the list. A type not listed, even an empty one, counts as local. Keep the array size equal
  // to the number of names: a larger one adds empty entries that would match an empty type.
  static constexpr std::array<std::string_view, 22> network{"nfs",
                                                            "nfs4",
                                                            "cifs",
                                                            "smb3",
                                                            "smbfs",
                                                            "ncpfs",
                                                            "afs",
                                                            "9p",
                                                            "ceph",
                                                            "glusterfs",
                                                            "lustre",
                                                            "davfs",
                                                            "coda",
                                                            "fuse.sshfs",
                                                            "fuse.rclone",
                                                            "fuse.davfs2",
                                                            "fuse.gvfsd-fuse",
                                                            "fuse.s3fs",
                                                            "fuse.glusterfs",
                                                            "fuse.curlftpfs",
                                                            "fuse.smbnetfs",
                                                            "sshfs"};
  for (auto type : network)
    if (fsType == type) return true;
  return false;
}

VolumeValues volumeFlags(std::string_view fsType, const BlockDeviceFacts& facts) {
  VolumeValues values;
  values.local = !isNetworkFileSystem(fsType);
  if (!facts.blockDevice) return values;
  bool external = facts.onUsb || facts.onMmc || facts.onFirewire || facts.loop;
  // Being on USB does not make a disk removable: a USB disk whose sysfs attribute is 0 gets
  // removable false, ejectable true, internal false. An optical drive on none of the external
  // buses is removable, hence ejectable and not internal.
  values.removable = facts.sysfsRemovable || facts.onMmc || facts.optical;
  values.ejectable = *values.removable || external;
  values.internal = !external && !*values.removable;
  return values;
}

}  // namespace Quillmere
