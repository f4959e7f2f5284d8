// The card-mount watcher as it runs at login, for the journeys, with the one seam this machine
// lacks: a card reader. The journeys present their cards on loop devices, which the watcher
// rightly ignores; here a loop device counts as a disk on the mmc bus (a card in a slot) and
// every other disk is asked of udev as the watcher asks. The mount table, the media roots and
// the detached launcher are the watcher's own.
// Usage: journey-watcher APPLICATION. Writes "watching" once it holds the mount table's
// baseline, and runs until its standard input is closed.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "CardWatcher.h"
#include "DetachedLauncher.h"
#include "LinuxMounts/DiskBus.h"
#include "LinuxMounts/MediaRoots.h"

namespace {

bool onLoopDevice(const LinuxMounts::UdevDisks& disks, const LinuxMounts::MountEntry& entry) {
  auto number = LinuxMounts::blockDeviceOf(entry);
  if (!number) return false;
  LinuxMounts::UdevDevice device(udev_device_new_from_devnum(disks.context(), 'b', *number));
  const char* name = device ? udev_device_get_sysname(device.get()) : nullptr;
  return name && std::string_view(name).starts_with("loop");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: journey-watcher APPLICATION\n");
    return 2;
  }
  auto disks = LinuxMounts::UdevDisks::open();
  if (!disks) {
    std::fprintf(stderr, "journey-watcher: no udev context\n");
    return 1;
  }
  Dovecrest::WatcherSeams seams;
  seams.mediaRoots = LinuxMounts::standardMediaRoots(LinuxMounts::currentUserName());
  seams.diskBus = [&disks](const LinuxMounts::MountEntry& entry) {
    return onLoopDevice(*disks, entry) ? LinuxMounts::DiskBus::mmc : disks->busOf(entry);
  };
  seams.launch = Dovecrest::startDetached;
  seams.logError = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
  Dovecrest::CardWatcher watcher(argv[1], std::move(seams));
  if (!watcher.open()) {
    std::fprintf(stderr, "journey-watcher: the mount table cannot be read\n");
    return 1;
  }
  std::printf("watching\n");
  std::fflush(stdout);
  watcher.run(STDIN_FILENO);
  return 0;
}
