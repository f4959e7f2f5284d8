/*
 * Keeps a map from a folder's text to a locked descriptor, with the device and inode read when it
 * was locked. hold() fills the map and clears leftovers on the way; descriptor() answers from the
 * map alone, while stillHeld() compares the path with the recorded numbers again. A lock lasts as
 * long as its descriptor stays open in held_ or replaced_.
 */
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
  // A folder that cannot be listed keeps its leftovers, but hold() still goes on to lock and
  // record it.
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

void TemporaryFolders::hold(const std::filesystem::path& folder, InodeNumbers inodes) {
  const std::string text = pathText(folder);
  if (auto found = held_.find(text); found != held_.end()) {
    if (inodes == InodeNumbers::unstable || leadsTo(text, found->second)) return;
    // Moved aside rather than closed, since closing the descriptor would give up the lock.
    replaced_.push_back(std::move(found->second.descriptor));
    held_.erase(found);
  }
  // A replaced descriptor still counts: with 256 held, a folder swapped under its path leaves 255
  // + 1, so the new one is not held.
  if (held_.size() + replaced_.size() >= heldAtMost) return;
  FileSystem& fs = FileSystem::current();
  FileDescriptor descriptor(fs.open(text, OpenFor::directory));
  if (!descriptor.valid()) return;
  // Asked for without waiting, so a folder in use fails at once with EWOULDBLOCK and only the
  // cleaning is passed over. The shared request below converts a lock won here, on the same
  // descriptor.
  if (fs.lock(descriptor.get(), LockKind::exclusive, false) == 0) {
    // No live run writes here: what is of our naming is left over.
    removeLeftovers(fs, descriptor.get(), text);
  } else if (errno != EWOULDBLOCK) {
    return;  // no locks on this file system: nothing is held, so nothing may be removed
  }
  // Shared with every other live run in the folder (a cleaning one is done in a moment).
  if (fs.lock(descriptor.get(), LockKind::shared, true) != 0) return;
  // Read from the descriptor, not the path, so the numbers recorded are those of the folder
  // actually locked.
  struct stat status {};
  if (fs.fstat(descriptor.get(), &status) != 0) return;
  held_.emplace(text, Held{std::move(descriptor), status.st_dev, status.st_ino});
}

int TemporaryFolders::descriptor(const std::string& folder, InodeNumbers inodes, dev_t* device) const {
  if (inodes == InodeNumbers::unstable) return -1;
  const auto found = held_.find(folder);
  if (found == held_.end()) return -1;
  if (device) *device = found->second.device;
  return found->second.descriptor.get();
}

int TemporaryFolders::stillHeld(const std::string& folder, InodeNumbers inodes) const {
  if (inodes == InodeNumbers::unstable) return -1;
  const auto found = held_.find(folder);
  if (found == held_.end() || !leadsTo(folder, found->second)) return -1;
  return found->second.descriptor.get();
}

bool TemporaryFolders::leadsTo(const std::string& folder, const Held& held) {
  struct stat status {};
  return FileSystem::current().lstat(folder, &status) == 0 && S_ISDIR(status.st_mode) && status.st_dev == held.device &&
         status.st_ino == held.inode;
}

}  // namespace StorrowCore::engine
