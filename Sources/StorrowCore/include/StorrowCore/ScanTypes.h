// What a scan finds (MediaFile, ScanResult) and the optional scan filter (ScanOptions).
// Plain values; any thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "StorrowCore/Date.h"
#include "StorrowCore/Enumerations.h"

namespace StorrowCore {

struct MediaFile {
  std::string relativePath;  // "/"-separated, relative to the source; the bare name for a file source
  std::int64_t size = 0;
  MediaCategory category = MediaCategory::other;

  const std::string& id() const { return relativePath; }
  friend bool operator==(const MediaFile&, const MediaFile&) = default;
};

struct ScanResult {
  std::vector<MediaFile> files;
  // Files in scope (media only or the whole folder) that the scan's filter left out.
  std::int64_t filteredOut = 0;

  std::int64_t count() const { return static_cast<std::int64_t>(files.size()); }
  std::int64_t totalBytes() const;
  // Category raw text -> number of files; categories without files have no entry.
  std::map<std::string, std::int64_t> categoryCounts() const;
  friend bool operator==(const ScanResult&, const ScanResult&) = default;
};

struct ScanOptions {
  std::optional<Date> modifiedAfter;                     // inclusive
  std::optional<Date> modifiedBefore;                    // inclusive
  std::optional<std::vector<MediaCategory>> categories;  // present but empty accepts nothing
  std::optional<std::vector<std::string>> extensions;    // present but empty accepts nothing
  std::optional<bool> excludeVideoProxies;

  bool isActive() const;
  // Whether a file at `path` of `category`, modified at `modified`, passes the filter.
  bool includes(const std::filesystem::path& path, MediaCategory category, Date modified) const;
  friend bool operator==(const ScanOptions&, const ScanOptions&) = default;
};

}  // namespace StorrowCore
