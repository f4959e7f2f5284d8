// The status of one path read without following links, as every change check of the copy
// pipeline compares it, and the rule for file systems whose inode numbers do not last.
// Plain values; the comparisons are pure, the reader asks the file system. Any thread.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>

namespace StorrowCore::engine {

struct Snapshot {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t seconds = 0;  // last modification
  std::int64_t nanos = 0;
  std::int64_t changeSeconds = 0;  // last status change
  std::int64_t changeNanos = 0;

  friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

Snapshot snapshotOf(const struct stat& status);
// The snapshot of a regular file, read without following links.
// Throws StorrowError: io (status unreadable), unsafePath(path) (not a regular file).
Snapshot regularFileSnapshot(const std::filesystem::path& path);

// FAT, exFAT and many FUSE and SMB file systems hand out inode numbers when a file is looked
// up, so a file that dropped out of the inode cache comes back under a new number. A held
// descriptor keeps its number; a snapshot taken minutes ago may not.
enum class InodeNumbers { stable, unstable };

// From the statfs type of a file system.
InodeNumbers inodeNumbersForFileSystemType(std::int64_t type);

// All seven fields; the inode only where inode numbers are stable.
bool sameState(const Snapshot& a, const Snapshot& b, InodeNumbers inodes);
// Device and inode (the inode only where stable): whether two readings name the same file.
bool sameFile(const Snapshot& a, const Snapshot& b, InodeNumbers inodes);

}  // namespace StorrowCore::engine
