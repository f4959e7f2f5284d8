// What one read of a destination folder found: whether anything exists there, its free space,
// whether its volume is local, and the number of the file system that holds it. Each value may
// be unknown. Plain value; any thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace Quillmere {

struct TargetFacts {
  bool exists = false;
  std::optional<std::int64_t> available;    // bytes free for an unprivileged user
  std::optional<bool> local;                // false: a network file system
  std::optional<std::uint64_t> fileSystem;  // the device number of the file system

  friend bool operator==(const TargetFacts&, const TargetFacts&) = default;
};

// Reads the facts of one folder with stat, statvfs and the kernel's mount table. May block for
// as long as the file system takes to answer (a hung network mount: indefinitely); call it off
// the main thread. Throws nothing.
TargetFacts readTargetFacts(const std::filesystem::path& folder);

}  // namespace Quillmere
