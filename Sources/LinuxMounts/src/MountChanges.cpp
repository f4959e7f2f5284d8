#include "LinuxMounts/MountChanges.h"

#include <map>

namespace LinuxMounts {
namespace {

// The visible mount of each counted mount point, with the mount points in table order.
struct VisibleMounts {
  std::vector<std::filesystem::path> order;
  std::map<std::filesystem::path, const MountEntry*> top;
};

VisibleMounts visibleMounts(const std::vector<MountEntry>& table, const MountPointFilter& counts) {
  VisibleMounts out;
  for (const auto& entry : table) {
    if (!counts(entry.mountPoint)) continue;
    auto [it, inserted] = out.top.insert_or_assign(entry.mountPoint, &entry);
    if (inserted) out.order.push_back(entry.mountPoint);
  }
  return out;
}

// A remount keeps both the mount and its device; a new mount has another id or device.
bool sameMount(const MountEntry& a, const MountEntry& b) {
  return a.mountId == b.mountId && a.major == b.major && a.minor == b.minor;
}

}  // namespace

std::vector<MountChange> mountChanges(const std::vector<MountEntry>& before, const std::vector<MountEntry>& after,
                                      const MountPointFilter& counts) {
  auto old = visibleMounts(before, counts);
  auto now = visibleMounts(after, counts);
  std::vector<MountChange> changes;
  for (const auto& point : old.order) {
    const MountEntry* was = old.top[point];
    auto it = now.top.find(point);
    if (it == now.top.end() || !sameMount(*it->second, *was))
      changes.push_back(MountChange{MountChange::Kind::unmounted, *was});
  }
  for (const auto& point : now.order) {
    const MountEntry* is = now.top[point];
    auto it = old.top.find(point);
    if (it == old.top.end() || !sameMount(*it->second, *is))
      changes.push_back(MountChange{MountChange::Kind::mounted, *is});
  }
  return changes;
}

}  // namespace LinuxMounts
