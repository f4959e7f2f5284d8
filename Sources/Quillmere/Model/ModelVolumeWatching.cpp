// Keeping the source list current: mount and unmount notifications and the disk-image
// exclusions. Started as the last step of start-up when the model watches volumes.
#include "Model/StorrowModel.h"

#include <QMetaObject>
#include <QPointer>

namespace Quillmere {

void StorrowModel::startVolumeWatching() {
  // The source list itself was just built by start-up, with a forced card check.
  refreshDiskImageExclusions();
  if (!services_.volumeEvents) return;
  QPointer<StorrowModel> self(this);
  services_.volumeEvents->start([self](const VolumeEvent& event) {
    if (!self) return;
    std::optional<std::string> unmounted;
    if (event.kind == VolumeEvent::Kind::unmounted) unmounted = event.mountPoint.string();
    // Handled in a later turn, so that it is serialised with every other model operation.
    QMetaObject::invokeMethod(
        self.data(),
        [self, unmounted] {
          if (self) self->handleVolumeChange(unmounted);
        },
        Qt::QueuedConnection);
  });
}

void StorrowModel::handleVolumeChange(const std::optional<std::string>& unmountedPath) {
  if (unmountedPath) {
    // The card is gone: its check stops at its next scan or checksum and its badge goes
    // before the list is rebuilt.
    withdrawCardCheck(*unmountedPath);
    setCardCopyMatch(*unmountedPath, std::nullopt);
  }
  refreshVolumes(false);
  refreshDiskImageExclusions();
  emit volumesChanged();
}

void StorrowModel::refreshDiskImageExclusions() {
  auto lister = services_.diskImages;
  if (!lister) return;
  pool_.start([this, lister] {
    auto mountPoints = lister->mountPoints();
    // Not listable: the exclusions stay as they are.
    if (!mountPoints) return;
    // Overlapping listings are applied as they arrive; the last one wins.
    QMetaObject::invokeMethod(
        this,
        [this, mountPoints = std::move(*mountPoints)]() mutable {
          setExcludedVolumePaths(std::move(mountPoints));
          refreshVolumes(false);
        },
        Qt::QueuedConnection);
  });
}

void StorrowModel::setExcludedVolumePaths(std::set<std::string> value) { excludedVolumePaths_ = std::move(value); }

}  // namespace Quillmere
