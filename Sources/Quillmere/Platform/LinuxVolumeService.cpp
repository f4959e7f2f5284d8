#include "Platform/LinuxVolumeService.h"

#include <blkid/blkid.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>

#include <cstdlib>
#include <optional>

#include "LinuxMounts/DiskBus.h"
#include "LinuxMounts/MountInfo.h"
#include "LinuxMounts/UdevHandles.h"
#include "Platform/KernelTextFile.h"
#include "Platform/VolumeFlags.h"

namespace Quillmere {
namespace {

using LinuxMounts::blockDeviceOf;
using LinuxMounts::MountEntry;
using LinuxMounts::parseMountInfo;
using LinuxMounts::UdevDevice;
using LinuxMounts::UdevHandle;

const char* property(udev_device* device, const char* name) {
  const char* value = udev_device_get_property_value(device, name);
  return value && *value ? value : nullptr;
}

// udev's "\x20"-encoded label.
std::string decodeUdevText(const char* text) {
  std::string out;
  for (const char* p = text; *p; ++p) {
    if (p[0] == '\\' && p[1] == 'x' && std::isxdigit(static_cast<unsigned char>(p[2])) &&
        std::isxdigit(static_cast<unsigned char>(p[3]))) {
      out.push_back(static_cast<char>(std::strtol(std::string(p + 2, 2).c_str(), nullptr, 16)));
      p += 3;
    } else {
      out.push_back(*p);
    }
  }
  return out;
}

// The file system's UUID and label, read from the device itself. libblkid's cache is never
// asked: it answers for the device node, so a card put into the reader a moment after another
// (or at any time, where the device cannot be read) would carry the previous card's identity,
// and a job waiting for its card would take the stranger for it.
struct ProbedTags {
  std::optional<std::string> uuid;
  std::optional<std::string> label;
};

ProbedTags probeTags(const char* deviceNode) {
  ProbedTags out;
  blkid_probe probe = blkid_new_probe_from_filename(deviceNode);
  if (!probe) return out;
  blkid_probe_enable_superblocks(probe, 1);
  blkid_probe_set_superblocks_flags(probe, BLKID_SUBLKS_UUID | BLKID_SUBLKS_LABEL);
  if (blkid_do_safeprobe(probe) == 0) {
    auto value = [&](const char* name) -> std::optional<std::string> {
      const char* data = nullptr;
      if (blkid_probe_lookup_value(probe, name, &data, nullptr) != 0 || !data || !*data) return std::nullopt;
      return std::string(data);
    };
    out.uuid = value("UUID");
    out.label = value("LABEL");
  }
  blkid_free_probe(probe);
  return out;
}

struct DeviceDescription {
  BlockDeviceFacts facts;
  std::optional<std::string> uuid;
  std::optional<std::string> label;
};

std::optional<DeviceDescription> describe(udev* context, dev_t number) {
  UdevDevice device(udev_device_new_from_devnum(context, 'b', number));
  if (!device) return std::nullopt;
  DeviceDescription d;
  d.facts.blockDevice = true;
  udev_device* disk = device.get();
  if (const char* type = udev_device_get_devtype(device.get()); type && std::string_view(type) == "partition")
    if (udev_device* parent = udev_device_get_parent_with_subsystem_devtype(device.get(), "block", "disk"))
      disk = parent;
  if (const char* removable = udev_device_get_sysattr_value(disk, "removable"))
    d.facts.sysfsRemovable = std::string_view(removable) == "1";
  d.facts.onUsb = udev_device_get_parent_with_subsystem_devtype(device.get(), "usb", "usb_device") != nullptr;
  d.facts.onMmc = udev_device_get_parent_with_subsystem_devtype(device.get(), "mmc", nullptr) != nullptr;
  d.facts.onFirewire = udev_device_get_parent_with_subsystem_devtype(device.get(), "firewire", nullptr) != nullptr;
  if (const char* bus = property(device.get(), "ID_BUS")) {
    d.facts.onUsb = d.facts.onUsb || std::string_view(bus) == "usb";
    d.facts.onFirewire = d.facts.onFirewire || std::string_view(bus) == "ieee1394";
  }
  d.facts.optical = property(device.get(), "ID_CDROM") != nullptr;
  if (const char* name = udev_device_get_sysname(device.get()))
    d.facts.loop = std::string_view(name).rfind("loop", 0) == 0;
  if (const char* uuid = property(device.get(), "ID_FS_UUID")) d.uuid = uuid;
  if (const char* label = property(device.get(), "ID_FS_LABEL_ENC")) d.label = decodeUdevText(label);
  if (const char* node = udev_device_get_devnode(device.get())) {
    // udev knows the file system only once its rules have probed it; blkid asks the device.
    if (!d.uuid || !d.label) {
      auto probed = probeTags(node);
      if (!d.uuid) d.uuid = probed.uuid;
      if (!d.label) d.label = probed.label;
    }
  }
  return d;
}

std::optional<Capacity> statCapacity(const std::filesystem::path& path) {
  struct statvfs info {};
  if (::statvfs(path.c_str(), &info) != 0) return std::nullopt;
  auto unit = static_cast<std::int64_t>(info.f_frsize ? info.f_frsize : info.f_bsize);
  return Capacity{static_cast<std::int64_t>(info.f_blocks) * unit, static_cast<std::int64_t>(info.f_bavail) * unit};
}

MountedVolume mountedVolume(udev* context, const MountEntry& entry) {
  MountedVolume volume;
  volume.path = entry.mountPoint;
  volume.name = entry.mountPoint.filename().string();
  std::optional<DeviceDescription> device;
  if (auto number = blockDeviceOf(entry); number && context) device = describe(context, *number);
  auto capacity = statCapacity(entry.mountPoint);
  if (capacity) {
    // Without the sizes the volume's values count as unreadable.
    VolumeValues values = volumeFlags(entry.fsType, device ? device->facts : BlockDeviceFacts{});
    values.capacity = capacity->total;
    values.available = capacity->available;
    volume.values = values;
  }
  if (device) {
    volume.uuid = device->uuid;
    if (device->label) volume.name = *device->label;
  }
  return volume;
}

// Whether `path` is `folder` or lies below it (both absolute and free of "." and "..").
bool isWithin(const std::filesystem::path& path, const std::filesystem::path& folder) {
  auto p = path.begin();
  for (const auto& component : folder) {
    if (component.empty()) continue;  // the trailing "" of "/mnt/"
    if (p == path.end() || *p != component) return false;
    ++p;
  }
  return true;
}

}  // namespace

LinuxVolumeService::LinuxVolumeService(MountLayout layout, std::filesystem::path mountTable,
                                       std::filesystem::path blockDevices)
    : layout_(std::move(layout)), mountTable_(std::move(mountTable)), blockDevices_(std::move(blockDevices)) {}

bool LinuxVolumeService::deviceGone(const std::filesystem::path& mountPoint) {
  auto text = readTable();
  if (!text) return false;
  auto wanted = standardizedPath(mountPoint);
  const MountEntry* newest = nullptr;
  auto entries = parseMountInfo(*text);
  for (const auto& entry : entries)
    if (standardizedPath(entry.mountPoint) == wanted) newest = &entry;
  // Only mounts of a block device can lose it; tmpfs, network and FUSE mounts have none.
  if (!newest || newest->source.rfind("/dev/", 0) != 0 || newest->major == 0) return false;
  std::error_code ec;
  auto node = blockDevices_ / (std::to_string(newest->major) + ":" + std::to_string(newest->minor));
  return !std::filesystem::exists(node, ec) && !ec;
}

std::optional<std::string> LinuxVolumeService::readTable() {
  ++tableReads_;
  return readKernelTextFile(mountTable_);
}

std::optional<bool> LinuxVolumeService::fileSystemIsLocal(std::uint64_t fileSystem) {
  return readLocalFileSystems()(fileSystem);
}

VolumeService::LocalFileSystems LinuxVolumeService::readLocalFileSystems() {
  struct Mount {
    unsigned major, minor;
    bool local;
  };
  std::vector<Mount> mounts;
  auto text = readTable();
  if (!text) return [](std::uint64_t) { return std::optional<bool>(); };
  for (const auto& entry : parseMountInfo(*text))
    mounts.push_back(Mount{entry.major, entry.minor, !isNetworkFileSystem(entry.fsType)});
  // The first mount of the device in the table tells.
  return [mounts = std::move(mounts)](std::uint64_t fileSystem) -> std::optional<bool> {
    const auto device = static_cast<dev_t>(fileSystem);
    for (const auto& mount : mounts)
      if (mount.major == major(device) && mount.minor == minor(device)) return mount.local;
    return std::nullopt;
  };
}

std::vector<std::filesystem::path> LinuxVolumeService::mountPoints() {
  std::vector<std::filesystem::path> out;
  if (auto text = readTable())
    for (auto& entry : parseMountInfo(*text)) out.push_back(std::move(entry.mountPoint));
  return out;
}

std::vector<MountedVolume> LinuxVolumeService::visibleVolumes() {
  auto text = readTable();
  if (!text) return {};
  auto entries = parseMountInfo(*text);
  // A mount point mounted over again shows only its newest mount.
  std::vector<MountEntry> visible;
  for (auto& entry : entries) {
    if (!layout_.isVolumeRoot(entry.mountPoint)) continue;
    std::erase_if(visible, [&](const MountEntry& e) { return e.mountPoint == entry.mountPoint; });
    visible.push_back(std::move(entry));
  }
  UdevHandle context(udev_new());
  std::vector<MountedVolume> out;
  out.reserve(visible.size());
  for (const auto& entry : visible) out.push_back(mountedVolume(context.get(), entry));
  return out;
}

std::optional<Capacity> LinuxVolumeService::capacity(const std::filesystem::path& path) { return statCapacity(path); }

std::optional<MountedVolume> LinuxVolumeService::volumeHolding(const std::filesystem::path& path) {
  // The real location: links on the way lead to the volume that actually holds the path.
  std::error_code ec;
  auto canonical = std::filesystem::canonical(path, ec);
  if (ec) return std::nullopt;
  struct stat status {};
  if (::stat(canonical.c_str(), &status) != 0) return std::nullopt;
  auto text = readTable();
  if (!text) return std::nullopt;
  // The deepest mount point on the way, preferring one whose device is the path's own; of
  // mounts stacked on one point, the newest (last in the table) is the one that is seen.
  const MountEntry* best = nullptr;
  int bestScore = -1;
  auto entries = parseMountInfo(*text);
  for (const auto& entry : entries) {
    if (!isWithin(canonical, entry.mountPoint)) continue;
    int depth = static_cast<int>(std::distance(entry.mountPoint.begin(), entry.mountPoint.end()));
    auto number = blockDeviceOf(entry);
    bool sameDevice = makedev(entry.major, entry.minor) == status.st_dev || (number && *number == status.st_dev);
    int score = depth * 2 + (sameDevice ? 1 : 0);
    if (score >= bestScore) {
      best = &entry;
      bestScore = score;
    }
  }
  if (!best) return std::nullopt;
  UdevHandle context(udev_new());
  return mountedVolume(context.get(), *best);
}

}  // namespace Quillmere
