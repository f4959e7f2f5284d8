// Mount and unmount events on Linux for the model: the shared mount-table watch, woken by a
// QSocketNotifier of type Exception on its descriptor, turned into events for the volume roots
// of the layout. Main thread.
#pragma once

#include <QObject>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "LinuxMounts/MountChanges.h"
#include "LinuxMounts/MountTableWatch.h"
#include "Model/MountLayout.h"
#include "Model/VolumeNotifications.h"

class QSocketNotifier;

namespace Quillmere {

// The events between two mount tables, for volume roots only: every mount point whose visible
// (newest) mount went or was replaced is unmounted, in the order of the old table; then every
// one that appeared or was replaced is mounted, in the order of the new table.
std::vector<VolumeEvent> mountChanges(const std::vector<LinuxMounts::MountEntry>& before,
                                      const std::vector<LinuxMounts::MountEntry>& after, const MountLayout& layout);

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

  LinuxMounts::MountTableWatch watch_;
  std::unique_ptr<QSocketNotifier> notifier_;
  std::function<void(const VolumeEvent&)> handler_;
};

}  // namespace Quillmere
