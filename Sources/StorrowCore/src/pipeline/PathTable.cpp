/*
 * Stores paths compactly and finds equal ones by hash. An added path is split into folder and
 * name; the folder text becomes a shared index, the name's bytes go into an append-only block, and
 * an entry ties the two together. With lookups kept, an open-addressed table of entry indices lets
 * find recognise a path already added, and add relies on that to return the old index.
 */
#include "pipeline/PathTable.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <utility>

namespace StorrowCore::engine {
namespace {

// Large enough that the blocks are few, small enough that the last one wastes little.
constexpr std::size_t kNameBlockBytes = std::size_t{1} << 20;

// A path as the folder it lies in (up to and with its last "/"; empty when it has none) and
// its name after it: the two put together again are the path.
std::pair<std::string_view, std::string_view> folderAndName(std::string_view path) {
  // "a/b/c.mov" becomes "a/b/" and "c.mov"; keeping the slash with the folder lets path() join the
  // two without adding anything.
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return {std::string_view(), path};
  return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

}  // namespace

PathTable::Index PathTable::add(std::string_view path) {
  if (auto found = find(path)) return *found;
  // The largest index handed out is therefore emptySlot - 1, so no entry can be mistaken for an
  // empty slot.
  if (entries_.size() >= emptySlot) throw std::length_error("PathTable: too many paths");
  const auto [folder, name] = folderAndName(path);
  const std::uint32_t folderAt = folderIndex(folder);
  if (name.size() > UINT32_MAX) throw std::length_error("PathTable: name too long");
  entries_.push_back(Entry{keptName(name), static_cast<std::uint32_t>(name.size()), folderAt});
  const auto index = static_cast<Index>(entries_.size() - 1);
  if (lookups_ == Lookups::kept) insertSlot(index);
  return index;
}

std::optional<PathTable::Index> PathTable::find(std::string_view path) const {
  if (lookups_ != Lookups::kept || slots_.empty()) return std::nullopt;
  const auto [folder, name] = folderAndName(path);
  const auto known = folderIndices_.find(folder);
  // A folder never seen holds no kept path, so the table need not be probed.
  if (known == folderIndices_.end()) return std::nullopt;
  const std::uint32_t folderAt = known->second;
  const std::size_t mask = slots_.size() - 1;
  // Linear probing: the mask wraps the slot round, which needs a power-of-two table, and the loop
  // ends because at least half the slots are empty.
  for (std::size_t slot = hashOf(folderAt, name) & mask;; slot = (slot + 1) & mask) {
    const Index index = slots_[slot];
    if (index == emptySlot) return std::nullopt;
    const Entry& entry = entries_[index];
    if (entry.folder == folderAt && std::string_view(entry.name, entry.length) == name) return index;
  }
}

std::string PathTable::path(Index index) const {
  const Entry& entry = entries_.at(index);
  const std::string& folder = folders_[entry.folder];
  std::string whole;
  whole.reserve(folder.size() + entry.length);
  whole.append(folder);
  whole.append(entry.name, entry.length);
  return whole;
}

void PathTable::dropLookups() {
  lookups_ = Lookups::none;
  // Assigning a new vector gives the memory back, where clear() would keep the capacity. The
  // folder map stays, as add still needs it to share folder texts.
  slots_ = std::vector<Index>();
}

std::uint32_t PathTable::folderIndex(std::string_view folder) {
  if (auto known = folderIndices_.find(folder); known != folderIndices_.end()) return known->second;
  const auto index = static_cast<std::uint32_t>(folders_.size());
  folders_.emplace_back(folder);
  folderIndices_.emplace(std::string(folder), index);
  return index;
}

const char* PathTable::keptName(std::string_view name) {
  if (blocks_.empty() || blocks_.back().size - blocks_.back().used < name.size()) {
    // A name longer than a block gets a block of its own size; whatever was left in the previous
    // block stays unused, since only the last one is filled.
    const std::size_t size = std::max(kNameBlockBytes, name.size());
    blocks_.push_back(Block{std::make_unique_for_overwrite<char[]>(size), size, 0});
  }
  Block& last = blocks_.back();
  char* start = last.bytes.get() + last.used;
  if (!name.empty()) std::memcpy(start, name.data(), name.size());
  last.used += name.size();
  return start;
}

std::size_t PathTable::hashOf(std::uint32_t folder, std::string_view name) {
  // Mixing in the folder makes equal names in different folders start at different slots.
  return std::hash<std::string_view>{}(name) ^ (std::size_t{folder} * 0x9E3779B97F4A7C15ULL);
}

void PathTable::insertSlot(Index index) {
  // Kept at most half full, so that a probe ends soon at an empty slot.
  if (2 * entries_.size() > slots_.size()) {
    slots_ = std::vector<Index>();  // handed back before the larger table is made
    // The first entry makes 64 slots; the 33rd no longer fits half of them, and bit_ceil(132)
    // gives 256.
    slots_.assign(std::max<std::size_t>(64, std::bit_ceil(4 * entries_.size())), emptySlot);
    // Slots depend on the table size, so every earlier entry is placed anew.
    for (Index kept = 0; kept < index; ++kept) placeSlot(kept);
  }
  placeSlot(index);
}

void PathTable::placeSlot(Index index) {
  const Entry& entry = entries_[index];
  const std::size_t mask = slots_.size() - 1;
  std::size_t slot = hashOf(entry.folder, std::string_view(entry.name, entry.length)) & mask;
  while (slots_[slot] != emptySlot) slot = (slot + 1) & mask;
  slots_[slot] = index;
}

}  // namespace StorrowCore::engine
