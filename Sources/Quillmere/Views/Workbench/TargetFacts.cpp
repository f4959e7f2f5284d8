#include "Views/Workbench/TargetFacts.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>

#include "LinuxMounts/MountInfo.h"
#include "Platform/KernelTextFile.h"
#include "Platform/VolumeFlags.h"

namespace Quillmere {
namespace {

// The file-system type of the mount whose device number is `device`; none when the table
// cannot be read or holds no such mount.
std::optional<bool> localByDevice(dev_t device) {
  auto table = readKernelTextFile("/proc/self/mountinfo");
  if (!table) return std::nullopt;
  for (const auto& entry : LinuxMounts::parseMountInfo(*table))
    if (entry.major == major(device) && entry.minor == minor(device)) return !isNetworkFileSystem(entry.fsType);
  return std::nullopt;
}

}  // namespace

TargetFacts readTargetFacts(const std::filesystem::path& folder) {
  TargetFacts facts;
  struct stat status {};
  if (::stat(folder.c_str(), &status) != 0) return facts;
  facts.exists = true;
  facts.fileSystem = static_cast<std::uint64_t>(status.st_dev);
  facts.local = localByDevice(status.st_dev);
  struct statvfs volume {};
  if (::statvfs(folder.c_str(), &volume) == 0)
    facts.available = static_cast<std::int64_t>(volume.f_bavail) * static_cast<std::int64_t>(volume.f_frsize);
  return facts;
}

}  // namespace Quillmere
