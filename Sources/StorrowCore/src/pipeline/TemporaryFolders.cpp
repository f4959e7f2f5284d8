#include "pipeline/TemporaryFolders.h"

#include <sys/stat.h>

#include <cerrno>
#include <vector>

#include "EngineTexts.h"
#include "StorrowCore/Uuid.h"
#include "system/Guards.h"

namespace StorrowCore::engine {
namespace {

// Removes the leftover temporaries in a folder this run holds alone.
void removeLeftovers(FileSystem& fs, int folder, const std::string& folderText) {
  std::vector<DirectoryEntry> entries;
  if (fs.listDirectory(folder, entries) != 0) return;
  for (const DirectoryEntry& entry : entries) {
    if (!isTemporaryName(entry.name)) continue;
    struct stat status {};
    if (fs.fstatAt(folder, entry.name, &status) != 0 || !S_ISREG(status.st_mode)) continue;
    fs.unlink(folderText + "/" + entry.name);
  }
}

}  // namespace

bool isTemporaryName(std::string_view name) {
  const std::string_view prefix = texts::temporaryPrefix;
  const std::string_view suffix = texts::temporarySuffix;
  if (!name.starts_with(prefix) || !name.ends_with(suffix)) return false;
  const std::string_view uuid = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  if (!isUuidText(uuid)) return false;
  for (const char c : uuid)
    if (c >= 'a' && c <= 'z') return false;
  return true;
}

void TemporaryFolders::hold(const std::filesystem::path& folder) {
  const std::string text = pathText(folder);
  if (held_.contains(text) || held_.size() >= heldAtMost) return;
  FileSystem& fs = FileSystem::current();
  FileDescriptor descriptor(fs.open(text, OpenFor::directory));
  if (!descriptor.valid()) return;
  if (fs.lock(descriptor.get(), LockKind::exclusive, false) == 0) {
    // No live run writes here: what is of our naming is left over.
    removeLeftovers(fs, descriptor.get(), text);
  } else if (errno != EWOULDBLOCK) {
    return;  // no locks on this file system: nothing is held, so nothing may be removed
  }
  // Shared with every other live run in the folder (a cleaning one is done in a moment).
  if (fs.lock(descriptor.get(), LockKind::shared, true) != 0) return;
  held_.emplace(text, std::move(descriptor));
}

}  // namespace StorrowCore::engine
