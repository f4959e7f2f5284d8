/*
 * Turns differences between mount tables into volume events. The free function mountChanges
 * compares two tables it is given, while MountWatcher takes its changes from watch_ whenever the
 * notifier fires. Both use the same volume-root filter and the same conversion, so they report
 * alike.
 */
#include "Platform/MountWatcher.h"

#include <QSocketNotifier>

namespace Quillmere {
namespace {

LinuxMounts::MountPointFilter volumeRoots(MountLayout layout) {
  // The filter holds its own layout, so it stays valid after the argument is gone.
  return [layout = std::move(layout)](const std::filesystem::path& point) { return layout.isVolumeRoot(point); };
}

std::vector<VolumeEvent> volumeEvents(const std::vector<LinuxMounts::MountChange>& changes) {
  std::vector<VolumeEvent> events;
  for (const auto& change : changes) {
    auto kind = change.kind == LinuxMounts::MountChange::Kind::mounted ? VolumeEvent::Kind::mounted
                                                                       : VolumeEvent::Kind::unmounted;
    events.push_back(VolumeEvent{kind, change.entry.mountPoint});
  }
  return events;
}

}  // namespace

std::vector<VolumeEvent> mountChanges(const std::vector<LinuxMounts::MountEntry>& before,
                                      const std::vector<LinuxMounts::MountEntry>& after, const MountLayout& layout) {
  return volumeEvents(LinuxMounts::mountChanges(before, after, volumeRoots(layout)));
}

MountWatcher::MountWatcher(MountLayout layout, std::filesystem::path mountTable, QObject* parent)
    : QObject(parent), watch_(std::move(mountTable), volumeRoots(std::move(layout))) {}

// Members are destroyed in reverse order, so the notifier goes before the watch whose descriptor
// it uses.
MountWatcher::~MountWatcher() = default;

void MountWatcher::start(std::function<void(const VolumeEvent&)> handler) {
  // A second call replaces the handler and keeps the running watch; after a failed open it tries
  // again.
  handler_ = std::move(handler);
  if (notifier_) return;
  if (!watch_.open()) return;
  notifier_ = std::make_unique<QSocketNotifier>(watch_.fd(), QSocketNotifier::Exception);
  connect(notifier_.get(), &QSocketNotifier::activated, this, &MountWatcher::tableChanged);
}

void MountWatcher::tableChanged() {
  for (const auto& event : volumeEvents(watch_.takeChanges()))
    if (handler_) handler_(event);
}

}  // namespace Quillmere
