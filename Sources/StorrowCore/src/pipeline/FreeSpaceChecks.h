// The free-space check before each temporary of phase 1, without asking the file system for
// every small file. The free space read for a folder (one for each of the last few folders
// written to, so that destinations taking turns keep theirs) is kept for a tenth of a second, less what
// each temporary made there since may take (rounded up to whole blocks, one more for its
// metadata). A file passes on that estimate only while the estimate leaves far more room than
// the check asks (`slack`); near a full disk, and once the reading is old, every file is checked
// against the file system itself as before. The job's thread.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace StorrowCore::engine {

class FreeSpaceChecks {
 public:
  static constexpr std::int64_t slack = std::int64_t{256} << 20;
  static constexpr std::int64_t block = 4096;
  // How long a reading lasts.
  explicit FreeSpaceChecks(std::chrono::steady_clock::duration lasting = std::chrono::milliseconds(100))
      : lasting_(lasting) {}
  static constexpr std::size_t folders = 8;

  // As checkSpace (system/Guards.h): throws StorrowError insufficientSpace(folder) or io.
  void check(const std::filesystem::path& folder, std::int64_t required);

 private:
  struct Reading {
    std::string folder;
    std::int64_t estimate = 0;  // its free bytes, less what was made there since
    std::chrono::steady_clock::time_point at{};
  };
  std::chrono::steady_clock::duration lasting_;
  std::vector<Reading> readings_;  // at most `folders`
};

}  // namespace StorrowCore::engine
