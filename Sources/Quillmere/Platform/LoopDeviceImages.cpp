/*
 * Finds where disk images are mounted by joining two views of the system. The block device folder
 * is searched for loop devices with a backing file, whose numbers and nodes, partitions included,
 * are gathered in ImageDevices; the mount table is then matched against both sets. Failing to open
 * the folder or read the table gives no answer at all, which differs from an empty set: no image
 * mounted.
 */
#include "Platform/LoopDeviceImages.h"

#include <charconv>
#include <utility>

#include "LinuxMounts/MountInfo.h"
#include "Platform/KernelTextFile.h"

namespace Quillmere {
namespace {

// sysfs's "7:0\n".
std::optional<std::pair<unsigned, unsigned>> deviceNumber(const std::filesystem::path& devFile) {
  auto text = readKernelTextFile(devFile);
  if (!text) return std::nullopt;
  auto colon = text->find(':');
  if (colon == std::string::npos) return std::nullopt;
  unsigned major = 0;
  unsigned minor = 0;
  // The range takes in the trailing newline, where from_chars stops: "7:0\n" gives 7 and 0.
  const char* end = text->data() + text->size();
  if (std::from_chars(text->data(), text->data() + colon, major).ec != std::errc()) return std::nullopt;
  if (std::from_chars(text->data() + colon + 1, end, minor).ec != std::errc()) return std::nullopt;
  return std::pair{major, minor};
}

// The loop device and each of its partitions: device number and device node.
struct ImageDevices {
  std::set<std::pair<unsigned, unsigned>> numbers;
  std::set<std::string> nodes;
};

void addImage(const std::filesystem::path& loop, ImageDevices& out) {
  auto add = [&](const std::filesystem::path& device) {
    // An unreadable number still leaves the node to match by; a partition folder loop0p1 is
    // entered as "/dev/loop0p1".
    if (auto number = deviceNumber(device / "dev")) out.numbers.insert(*number);
    out.nodes.insert("/dev/" + device.filename().string());
  };
  add(loop);
  // If the folder cannot be opened for listing, the loop below has nothing to visit and the whole
  // device stays recorded.
  std::error_code ec;
  for (const auto& child : std::filesystem::directory_iterator(loop, ec))
    if (std::filesystem::exists(child.path() / "partition", ec)) add(child.path());
}

}  // namespace

LoopDeviceImages::LoopDeviceImages(std::filesystem::path sysBlock, std::filesystem::path mountTable)
    : sysBlock_(std::move(sysBlock)), mountTable_(std::move(mountTable)) {}

std::optional<std::set<std::string>> LoopDeviceImages::mountPoints() {
  ImageDevices images;
  std::error_code ec;
  std::filesystem::directory_iterator devices(sysBlock_, ec);
  if (ec) return std::nullopt;
  for (const auto& device : devices) {
    if (device.path().filename().string().rfind("loop", 0) != 0) continue;
    // A loop device without a backing file is free, not an image.
    auto backing = readKernelTextFile(device.path() / "loop" / "backing_file");
    if (!backing || backing->empty() || *backing == "\n") continue;
    addImage(device.path(), images);
  }
  auto table = readKernelTextFile(mountTable_);
  if (!table) return std::nullopt;
  std::set<std::string> out;
  for (const auto& entry : LinuxMounts::parseMountInfo(*table)) {
    // btrfs and a few others show an anonymous device number; their source names the device.
    if (images.numbers.count({entry.major, entry.minor}) || images.nodes.count(entry.source))
      out.insert(entry.mountPoint.string());
  }
  return out;
}

}  // namespace Quillmere
