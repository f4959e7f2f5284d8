// One entry of the source list: a mounted volume, or a folder or file the user added.
// Identified by its path; equal only when all five fields are. Plain value; any thread
// (subtitle() reads the file system).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace Quillmere {

struct SourceItem {
  std::filesystem::path url;  // the mount point, or the added folder or file (standardized)
  bool removable = false;     // true for entries of the mounted-volume list
  std::int64_t capacity = 0;  // bytes of the volume holding url; 0 when not reported
  std::int64_t free = 0;
  bool isCard = false;  // the volume reports a removable medium

  std::string id() const { return url.string(); }
  // The last component of the path: the name shown and sorted by.
  std::string name() const;
  // "单个文件", "可移动存储 · 64 GB", "外接存储 · 2 TB" or "文件夹 / 存储卷".
  std::string subtitle() const;

  friend bool operator==(const SourceItem&, const SourceItem&) = default;
};

}  // namespace Quillmere
