#include "system/Snapshot.h"

#include <array>

#include "StorrowCore/StorrowError.h"
#include "system/Guards.h"

namespace StorrowCore::engine {
namespace {

// statfs f_type values of file systems that number inodes on lookup.
constexpr std::array<std::int64_t, 6> kUnstableInodeFileSystems{
    0x4d44,                                  // MSDOS_SUPER_MAGIC: msdos and vfat
    0x2011BAB0,                              // EXFAT_SUPER_MAGIC
    0x65735546,                              // FUSE_SUPER_MAGIC: fuse and fuseblk (exfat-fuse, ntfs-3g, sshfs, ...)
    static_cast<std::int64_t>(0xFF534D42u),  // CIFS_SUPER_MAGIC (noserverino numbers inodes itself)
    static_cast<std::int64_t>(0xFE534D42u),  // SMB2_SUPER_MAGIC
    0x517B,                                  // SMB_SUPER_MAGIC
};

}  // namespace

Snapshot snapshotOf(const struct stat& status) {
  return Snapshot{static_cast<std::uint64_t>(status.st_dev),         static_cast<std::uint64_t>(status.st_ino),
                  static_cast<std::int64_t>(status.st_size),         static_cast<std::int64_t>(status.st_mtim.tv_sec),
                  static_cast<std::int64_t>(status.st_mtim.tv_nsec), static_cast<std::int64_t>(status.st_ctim.tv_sec),
                  static_cast<std::int64_t>(status.st_ctim.tv_nsec)};
}

Snapshot regularFileSnapshot(const std::filesystem::path& path) {
  struct stat status = statInfo(path);
  if (!S_ISREG(status.st_mode)) throw StorrowError::unsafePath(pathText(path));
  return snapshotOf(status);
}

InodeNumbers inodeNumbersForFileSystemType(std::int64_t type) {
  // f_type is a signed word on some architectures: compare the low 32 bits.
  const auto low = static_cast<std::uint32_t>(type);
  for (std::int64_t unstable : kUnstableInodeFileSystems)
    if (static_cast<std::uint32_t>(unstable) == low) return InodeNumbers::unstable;
  return InodeNumbers::stable;
}

bool sameState(const Snapshot& a, const Snapshot& b, InodeNumbers inodes) {
  return sameFile(a, b, inodes) && a.size == b.size && a.seconds == b.seconds && a.nanos == b.nanos &&
         a.changeSeconds == b.changeSeconds && a.changeNanos == b.changeNanos;
}

bool sameFile(const Snapshot& a, const Snapshot& b, InodeNumbers inodes) {
  return a.device == b.device && (inodes == InodeNumbers::unstable || a.inode == b.inode);
}

}  // namespace StorrowCore::engine
