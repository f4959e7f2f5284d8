// Mount and unmount events on Linux. The kernel marks /proc/self/mountinfo with POLLPRI
// whenever the mount table of this process's namespace changes; a QSocketNotifier of type
// Exception on its descriptor wakes the watcher, which reads the table again and turns the
// difference into events for the volume roots of the layout. Main thread.
#pragma once

#include <QObject>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "Model/MountLayout.h"
#include "Model/VolumeNotifications.h"
#include "Platform/MountInfo.h"

class QSocketNotifier;

namespace Quillmere {

// The events between two mount tables, for volume roots only: every mount point whose visible
// (newest) mount went or was replaced is unmounted, in the order of the old table; then every
// one that appeared or was replaced is mounted, in the order of the new table.
std::vector<VolumeEvent> mountChanges(const std::vector<MountEntry>& before, const std::vector<MountEntry>& after,
                                      const MountLayout& layout);

class MountWatcher : public QObject, public VolumeNotifications {
  Q_OBJECT

 public:
  explicit MountWatcher(MountLayout layout, std::filesystem::path mountTable = "/proc/self/mountinfo",
                        QObject* parent = nullptr);
  ~MountWatcher() override;

  // Reads the table as it is now and reports every later change. Without a readable table
  // there are no events (the source list is then only rebuilt on request).
  void start(std::function<void(const VolumeEvent&)> handler) override;
  bool watching() const { return notifier_ != nullptr; }

 private:
  void tableChanged();
  std::optional<std::vector<MountEntry>> readTable() const;

  MountLayout layout_;
  std::filesystem::path mountTable_;
  int fd_ = -1;
  std::unique_ptr<QSocketNotifier> notifier_;
  std::vector<MountEntry> table_;
  std::function<void(const VolumeEvent&)> handler_;
};

}  // namespace Quillmere
