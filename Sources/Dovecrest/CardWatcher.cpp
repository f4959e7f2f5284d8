/*
 * Waits in poll for the mount table to change, takes the differences from the watch, and passes
 * each newly mounted volume through the camera card test to the launcher. open() has to succeed
 * before run(), which otherwise returns at once.
 */
#include "CardWatcher.h"

#include <poll.h>

#include <cerrno>

#include "CameraCard.h"
#include "LinuxMounts/MediaRoots.h"
#include "WatcherTexts.h"

namespace Dovecrest {

std::string openFailureLine(const std::string& failure) { return texts::couldNotOpen + failure; }

// The watch is built from seams_, since the parameter has been moved from by then; seams_ must
// therefore stay declared before watch_.
CardWatcher::CardWatcher(std::filesystem::path application, WatcherSeams seams)
    : application_(std::move(application)),
      seams_(std::move(seams)),
      watch_(seams_.mountTable, [roots = seams_.mediaRoots](const std::filesystem::path& point) {
        return LinuxMounts::isVolumeMountPoint(roots, point);
      }) {}

bool CardWatcher::open() { return watch_.open(); }

void CardWatcher::handleTableChange() {
  for (const auto& change : watch_.takeChanges())
    if (change.kind == LinuxMounts::MountChange::Kind::mounted) volumeMounted(change.entry);
}

void CardWatcher::volumeMounted(const LinuxMounts::MountEntry& entry) {
  if (!isCameraCard(seams_.diskBus(entry), entry.mountPoint)) return;
  if (auto failure = seams_.launch(application_)) seams_.logError(openFailureLine(*failure));
}

void CardWatcher::run(int stopFd) {
  if (!watch_.isOpen()) return;
  pollfd watched[2] = {{watch_.fd(), POLLPRI, 0}, {stopFd, POLLIN, 0}};
  while (true) {
    int ready = ::poll(watched, stopFd >= 0 ? 2 : 1, -1);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // Stop wins over a table change reported by the same poll, which is then left unhandled.
    if (stopFd >= 0 && watched[1].revents != 0) return;
    if (watched[0].revents & (POLLPRI | POLLERR)) handleTableChange();
  }
}

}  // namespace Dovecrest
