#include "pipeline/PublishedAhead.h"

#include <set>

#include "pipeline/Directories.h"
#include "pipeline/VerifiedPublish.h"
#include "system/Guards.h"

namespace StorrowCore::engine {

void PublishedAhead::add(std::size_t index, Copy copy) { copies_.insert_or_assign(index, std::move(copy)); }

void PublishedAhead::attach(std::size_t index, std::shared_ptr<FolderSynchronisation::Flush> folder) {
  if (auto found = copies_.find(index); found != copies_.end()) found->second.folder = std::move(folder);
}

const PublishedAhead::Copy* PublishedAhead::find(std::size_t index) const {
  const auto found = copies_.find(index);
  return found == copies_.end() ? nullptr : &found->second;
}

std::optional<PublishedAhead::Copy> PublishedAhead::take(std::size_t index) {
  auto found = copies_.find(index);
  if (found == copies_.end()) return std::nullopt;
  Copy copy = std::move(found->second);
  copies_.erase(found);
  return copy;
}

void PublishedAhead::renamed(std::size_t destination) {
  if (renames_.at(destination) == Renames::unknown) renames_.at(destination) = Renames::work;
}

void PublishedAhead::created(std::size_t destination) { renames_.at(destination) = Renames::refused; }

PublishedAhead::~PublishedAhead() {
  if (copies_.empty()) return;
  std::set<std::string> folders;
  try {
    for (const auto& [index, copy] : copies_) {
      removeIfStillPublished(copy.output, copy.published);
      folders.insert(pathText(std::filesystem::path(copy.output).parent_path()));
    }
    // The removals reach the medium as the renames did; a failure changes nothing the run
    // reports, it is ending with its own error.
    for (const std::string& folder : folders) synchroniseFolder(folder);
  } catch (...) {
    // Out of memory while ending a run: the copies that stay are complete and synchronised.
  }
}

}  // namespace StorrowCore::engine
