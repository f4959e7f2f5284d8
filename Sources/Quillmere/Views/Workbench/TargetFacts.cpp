/*
 * Fills a TargetFacts from stat and then statvfs, keeping whatever was learned before a call
 * failed.
 */
#include "Views/Workbench/TargetFacts.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

namespace Quillmere {

TargetFacts readTargetFacts(const std::filesystem::path& folder) {
  TargetFacts facts;
  struct stat status {};
  if (::stat(folder.c_str(), &status) != 0) return facts;
  facts.exists = true;
  facts.fileSystem = static_cast<std::uint64_t>(status.st_dev);
  struct statvfs volume {};
  // Free blocks count in f_frsize units: 1000 blocks of 4096 bytes give 4096000.
  if (::statvfs(folder.c_str(), &volume) == 0)
    facts.available = static_cast<std::int64_t>(volume.f_bavail) * static_cast<std::int64_t>(volume.f_frsize);
  return facts;
}

}  // namespace Quillmere
