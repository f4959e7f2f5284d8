// Unmounting and ejecting through udisks2 on the system bus: find the block device mounted
// at the mount point, unmount every mounted file system of its drive, then power the drive
// off or eject its medium. Entirely asynchronous (QtDBus pending calls with generous
// timeouts: unmounting a slow card waits until its data is flushed). Main thread.
#pragma once

#include <QDBusConnection>
#include <QObject>

#include "Model/VolumeEjector.h"

namespace Quillmere {

class UdisksEjector : public QObject, public VolumeEjector {
 public:
  // The system bus unless another connection is handed in (tests use a private bus).
  explicit UdisksEjector(QDBusConnection bus = QDBusConnection::systemBus(), QObject* parent = nullptr);

  // A disk that was unmounted but could not be powered off or ejected counts as done.
  // Without a bus, or without udisks on it, `done` gets the reason at once (in a later turn).
  void eject(const std::filesystem::path& mountPoint, Done done) override;

 private:
  QDBusConnection bus_;
};

}  // namespace Quillmere
