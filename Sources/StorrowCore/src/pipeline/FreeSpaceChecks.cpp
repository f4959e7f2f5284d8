#include "pipeline/FreeSpaceChecks.h"

#include <algorithm>
#include <cstdint>

#include "system/Guards.h"

namespace StorrowCore::engine {
namespace {

// What a file of `bytes` may take on a disk: its blocks and one for its metadata.
std::int64_t footprint(std::int64_t bytes) {
  const std::int64_t block = FreeSpaceChecks::block;
  return (std::max<std::int64_t>(bytes, 0) + block - 1) / block * block + block;
}

}  // namespace

void FreeSpaceChecks::check(const std::filesystem::path& folder, std::int64_t required) {
  std::string text = pathText(folder);
  const auto now = std::chrono::steady_clock::now();
  const std::int64_t taken = footprint(required);
  auto reading = std::find_if(readings_.begin(), readings_.end(), [&](const Reading& r) { return r.folder == text; });
  if (reading != readings_.end() && now - reading->at < lasting_ &&
      reading->estimate - taken >= required + spaceMargin(required) + slack) {
    reading->estimate -= taken;
    return;
  }
  if (reading == readings_.end()) {
    if (readings_.size() < folders) {
      reading = readings_.emplace(readings_.end());
    } else {
      reading = std::min_element(readings_.begin(), readings_.end(),
                                 [](const Reading& a, const Reading& b) { return a.at < b.at; });
    }
    reading->folder = std::move(text);
  }
  // Until the file system answers, the reading is no reading.
  reading->at = {};
  reading->estimate = checkSpace(folder, required) - taken;
  reading->at = now;
}

}  // namespace StorrowCore::engine
