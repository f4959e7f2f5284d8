// Paths a run keeps one of for each file and destination (its claimed targets, its
// temporaries), each held as the folder it lies in, kept once for every path in that folder, and
// its name, packed one after the other in large shared blocks: a card of many small files has
// hundreds of thousands of them in a handful of folders. Gives back each path as it was added.
// Where lookups are kept, an equal path is found without comparing against every one. Plain
// value; one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace StorrowCore::engine {

class PathTable {
 public:
  using Index = std::uint32_t;
  enum class Lookups { none, kept };

  explicit PathTable(Lookups lookups = Lookups::none) : lookups_(lookups) {}

  // Keeps `path` and returns its index; the paths kept before it have the indices below it.
  // Where lookups are kept, a path already kept is not kept again: its index is returned.
  // Throws std::length_error when no index is left.
  Index add(std::string_view path);
  // The index of the kept path equal to `path`; none when there is none, and always none where
  // lookups are not kept (or no longer kept).
  std::optional<Index> find(std::string_view path) const;
  // The path at `index`, as it was added.
  std::string path(Index index) const;
  std::size_t size() const { return entries_.size(); }

  // Hands back what the lookups take; the paths stay, and find finds nothing from now on.
  void dropLookups();

 private:
  struct Entry {
    const char* name;  // in one of the blocks, which never move
    std::uint32_t length;
    std::uint32_t folder;  // index in folders_
  };
  struct Block {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    std::size_t used = 0;
  };
  // A slot of the lookup table that holds no index.
  static constexpr Index emptySlot = UINT32_MAX;

  // The folder's index (its text up to and with its last "/", or empty), kept on first use.
  std::uint32_t folderIndex(std::string_view folder);
  const char* keptName(std::string_view name);
  static std::size_t hashOf(std::uint32_t folder, std::string_view name);
  // Grows the lookups when they would be more than half full, then puts `index` in.
  void insertSlot(Index index);
  void placeSlot(Index index);

  // Folder texts looked up without making a string of each.
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };

  Lookups lookups_;
  std::vector<std::string> folders_;
  std::unordered_map<std::string, std::uint32_t, TextHash, std::equal_to<>> folderIndices_;
  std::vector<Entry> entries_;
  std::vector<Block> blocks_;
  // Open addressing: each slot an index into entries_ or emptySlot; never more than half full.
  std::vector<Index> slots_;
};

}  // namespace StorrowCore::engine
