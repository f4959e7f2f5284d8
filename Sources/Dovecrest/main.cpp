// The card-mount watcher: started at login, it opens the application whenever a camera card is
// mounted. It reads no arguments, environment or settings; without its application beside it
// (or one whose desktop file names another program), without udev or without a readable mount
// table it ends at once with status 0.
#include "ApplicationLocator.h"
#include "CardWatcher.h"
#include "DetachedLauncher.h"
#include "JournalLog.h"
#include "LinuxMounts/DiskBus.h"
#include "LinuxMounts/MediaRoots.h"

int main() {
  using namespace Dovecrest;
  auto self = ownExecutable();
  if (!self) return 0;
  auto application = locateApplication(*self, builtLayouts());
  if (!application) return 0;
  auto disks = LinuxMounts::UdevDisks::open();
  if (!disks) return 0;

  WatcherSeams seams;
  seams.mediaRoots = LinuxMounts::standardMediaRoots(LinuxMounts::currentUserName());
  seams.diskBus = [&disks](const LinuxMounts::MountEntry& entry) { return disks->busOf(entry); };
  seams.launch = startDetached;
  seams.logError = [](const std::string& line) { logErrorLine(line); };
  CardWatcher watcher(*application, std::move(seams));
  if (!watcher.open()) return 0;
  watcher.run();
  return 0;
}
