#include "Platform/MountWatcher.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <map>

namespace Quillmere {
namespace {

// Mount point -> the id of its visible mount, for the volume roots of a table, with the
// mount points in table order.
struct VisibleMounts {
  std::vector<std::filesystem::path> order;
  std::map<std::filesystem::path, int> top;
};

VisibleMounts visibleMounts(const std::vector<MountEntry>& table, const MountLayout& layout) {
  VisibleMounts out;
  for (const auto& entry : table) {
    if (!layout.isVolumeRoot(entry.mountPoint)) continue;
    auto [it, inserted] = out.top.insert_or_assign(entry.mountPoint, entry.mountId);
    if (inserted) out.order.push_back(entry.mountPoint);
  }
  return out;
}

}  // namespace

std::vector<VolumeEvent> mountChanges(const std::vector<MountEntry>& before, const std::vector<MountEntry>& after,
                                      const MountLayout& layout) {
  auto old = visibleMounts(before, layout);
  auto now = visibleMounts(after, layout);
  std::vector<VolumeEvent> events;
  for (const auto& point : old.order) {
    auto it = now.top.find(point);
    if (it == now.top.end() || it->second != old.top[point])
      events.push_back(VolumeEvent{VolumeEvent::Kind::unmounted, point});
  }
  for (const auto& point : now.order) {
    auto it = old.top.find(point);
    if (it == old.top.end() || it->second != now.top[point])
      events.push_back(VolumeEvent{VolumeEvent::Kind::mounted, point});
  }
  return events;
}

MountWatcher::MountWatcher(MountLayout layout, std::filesystem::path mountTable, QObject* parent)
    : QObject(parent), layout_(std::move(layout)), mountTable_(std::move(mountTable)) {}

MountWatcher::~MountWatcher() {
  notifier_.reset();
  if (fd_ >= 0) ::close(fd_);
}

void MountWatcher::start(std::function<void(const VolumeEvent&)> handler) {
  handler_ = std::move(handler);
  if (notifier_) return;
  fd_ = ::open(mountTable_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return;
  // The first read also takes the descriptor's "seen" mark, so only later changes wake us.
  table_ = readTable().value_or(std::vector<MountEntry>{});
  notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Exception);
  connect(notifier_.get(), &QSocketNotifier::activated, this, &MountWatcher::tableChanged);
}

std::optional<std::vector<MountEntry>> MountWatcher::readTable() const {
  // The table is read from the watched descriptor itself, from its start each time.
  if (::lseek(fd_, 0, SEEK_SET) < 0) return std::nullopt;
  std::string text;
  std::array<char, 16 * 1024> chunk{};
  while (true) {
    ssize_t got = ::read(fd_, chunk.data(), chunk.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (got == 0) break;
    text.append(chunk.data(), static_cast<std::size_t>(got));
  }
  return parseMountInfo(text);
}

void MountWatcher::tableChanged() {
  auto table = readTable();
  if (!table) return;
  auto events = mountChanges(table_, *table, layout_);
  table_ = std::move(*table);
  for (const auto& event : events)
    if (handler_) handler_(event);
}

}  // namespace Quillmere
