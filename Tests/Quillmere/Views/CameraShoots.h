// Camera folders of pattern files for real jobs, and what a job left in a destination.
#pragma once

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"

namespace ViewsTesting {

// `files` files of `bytes` bytes each in a camera folder below `folder`.
inline void writeShoot(const std::filesystem::path& folder, int files, std::size_t bytes) {
  for (int i = 0; i < files; ++i)
    TestSupport::writePatternFile(folder / "DCIM" / "100TEST" / ("IMG_" + std::to_string(1000 + i) + ".JPG"), bytes,
                                  static_cast<unsigned>(i + 1));
}

// The names of the regular files below `destination`, sorted.
inline std::vector<std::string> copiedNames(const std::filesystem::path& destination) {
  std::vector<std::string> names;
  if (!std::filesystem::exists(destination)) return names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(destination))
    if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace ViewsTesting
