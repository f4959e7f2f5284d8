// What is known of a destination folder: whether anything exists there, its free space, the
// number of the file system that holds it (one read of the folder finds these) and whether that
// file system is local (the mount table tells, asked through the volume service). Each value
// may be unknown. Plain value; any thread.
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

// Reads the folder's own facts with stat and statvfs (`local` stays unknown). May block for as
// long as the file system takes to answer (a hung network mount: indefinitely); call it off the
// main thread. Throws nothing.
TargetFacts readTargetFacts(const std::filesystem::path& folder);

}  // namespace Quillmere
