/*
 * Decides by bus first and touches the volume only for USB, where each camera folder is looked up
 * by walking its path one name at a time from an open descriptor of the parent.
 */
#include "CameraCard.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <string_view>

namespace Dovecrest {

bool isFolderOnVolume(const std::filesystem::path& volumeRoot, const char* relative) {
  // Each step is opened without following links, so that a link on the card cannot send the
  // check to another disk.
  int folder = ::open(volumeRoot.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return false;
  std::string_view rest(relative);
  bool found = true;
  while (found && !rest.empty()) {
    auto slash = rest.find('/');
    std::string name(rest.substr(0, slash));
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    struct stat status {};
    found = ::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(status.st_mode);
    // The last name is only checked, not opened: for "PRIVATE/AVCHD" the loop opens PRIVATE and
    // then just stats AVCHD inside it.
    if (found && !rest.empty()) {
      int next = ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      found = next >= 0;
      ::close(folder);
      // A failed open leaves -1 here with the old descriptor already closed, so the close after
      // the loop is skipped.
      folder = next;
    }
  }
  if (folder >= 0) ::close(folder);
  return found;
}

bool isCameraCard(LinuxMounts::DiskBus bus, const std::filesystem::path& volumeRoot) {
  switch (bus) {
    case LinuxMounts::DiskBus::mmc: return true;
    case LinuxMounts::DiskBus::usb:
      for (const char* folder : cameraFolders)
        if (isFolderOnVolume(volumeRoot, folder)) return true;
      return false;
    case LinuxMounts::DiskBus::none:
    case LinuxMounts::DiskBus::other: return false;
  }
  return false;
}

}  // namespace Dovecrest
