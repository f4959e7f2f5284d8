/*
 * Adds up the files of a scan and decides whether one classified file passes the scan options.
 * ScanOptions::includes stops at the first condition that fails and compares extensions in lower
 * case on both sides.
 */
#include "StorrowCore/ScanTypes.h"

#include <algorithm>

#include "naming/CaseMapping.h"
#include "naming/PathExtension.h"

namespace StorrowCore {
namespace {

// Leading and trailing "." and " " removed, then lower case.
std::string normalisedExtension(const std::string& entry) {
  // Only the ends are trimmed: " .JPG " has begin 2 and end 4, which leaves "jpg".
  std::size_t begin = entry.find_first_not_of(". ");
  // An entry of nothing but dots and spaces becomes "", which matches a file whose extension is
  // empty.
  if (begin == std::string::npos) return {};
  std::size_t end = entry.find_last_not_of(". ");
  return engine::lowercased(std::string_view(entry).substr(begin, end - begin + 1));
}

}  // namespace

std::int64_t ScanResult::totalBytes() const {
  std::int64_t total = 0;
  for (const auto& file : files) total += file.size;
  return total;
}

std::map<std::string, std::int64_t> ScanResult::categoryCounts() const {
  std::map<std::string, std::int64_t> counts;
  for (const auto& file : files) ++counts[std::string(rawValue(file.category))];
  return counts;
}

bool ScanOptions::isActive() const {
  // A category or extension list that is set but empty still counts as active, and includes then
  // rejects every file.
  return modifiedAfter || modifiedBefore || categories || extensions || excludeVideoProxies.value_or(false);
}

bool ScanOptions::includes(const std::filesystem::path& path, MediaCategory category, Date modified) const {
  if (excludeVideoProxies.value_or(false) && category == MediaCategory::proxy) return false;
  // Both bounds are inclusive: a file modified exactly at either one passes.
  if (modifiedAfter && modified < *modifiedAfter) return false;
  if (modifiedBefore && modified > *modifiedBefore) return false;
  if (categories && std::find(categories->begin(), categories->end(), category) == categories->end()) return false;
  if (!extensions) return true;
  std::string extension = engine::lowercased(engine::pathExtension(path.native()));
  return std::any_of(extensions->begin(), extensions->end(),
                     [&](const std::string& entry) { return normalisedExtension(entry) == extension; });
}

}  // namespace StorrowCore
