/*
 * Tallies files by category; a category without files gets no entry, not zero.
 */
#include "Model/CategoryCounts.h"

namespace Quillmere {

std::map<std::string, int> categoryCounts(const std::vector<PreviewFile>& files) {
  std::map<std::string, int> counts;
  for (const auto& file : files) ++counts[file.category];
  return counts;
}

}  // namespace Quillmere
