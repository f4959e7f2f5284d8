// Phase 2's copies published ahead of their turn. While the job's thread waits for the flush of a
// published name's folder, the next few copies of the plain rename path take their final names
// already: the next flush of their folder then covers many names at once instead of one each. Where
// copies are proven by content, only a copy whose temporary, read ahead from the medium, already
// gave its source's checksum takes its name ahead; the copy carries its reading to its turn, which
// proves the copy with it as with readings taken there. Each copy still has its own turn, in the
// run's order, for its checks (made again), its snapshots and its record, which is delivered only
// once that flush returned. Copies published ahead whose record was not delivered when the run ends
// (a cancel, an error) are removed again while their names still hold exactly the files published,
// and their folders flushed: the disk then holds what a run that stopped before publishing them
// would have left. The job's thread.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pipeline/FolderSynchronisation.h"
#include "pipeline/TargetRecheck.h"
#include "system/FileSystem.h"

namespace StorrowCore::engine {

class PublishedAhead {
 public:
  // Copies published and not yet recorded at most; each holds a descriptor on its file.
  static constexpr std::size_t window = 128;

  struct Copy {
    std::string output;
    // On the file now under the output name (see Publication::published).
    FileDescriptor published;
    // The flush handed in right after the rename; none if handing it in failed.
    std::shared_ptr<FolderSynchronisation::Flush> folder;
    // Where copies are proven by content: the temporary's reading, which gave the checksum of
    // its source as read ahead, both taken in the states the turn requires of them.
    std::optional<EarlierReading> earlier;
  };

  explicit PublishedAhead(std::size_t destinations) : renames_(destinations, Renames::unknown) {}
  // Withdraws every copy still held.
  ~PublishedAhead();
  PublishedAhead(const PublishedAhead&) = delete;
  PublishedAhead& operator=(const PublishedAhead&) = delete;

  // The copy at `index` of the pending list, just published ahead.
  void add(std::size_t index, Copy copy);
  // The flush of its folder handed in after its rename.
  void attach(std::size_t index, std::shared_ptr<FolderSynchronisation::Flush> folder);
  bool holds(std::size_t index) const { return copies_.contains(index); }
  // A held copy, still held; nullptr when none is.
  const Copy* find(std::size_t index) const;
  // Hands a held copy over to its own turn (nullopt when none is held): from then on it is
  // that turn's, as a copy published there.
  std::optional<Copy> take(std::size_t index);

  // How publishing at its own turn went on a destination. Only a destination where the
  // no-replace rename worked, and never stopped working, has copies published ahead.
  void renamed(std::size_t destination);
  void created(std::size_t destination);
  bool renamesOn(std::size_t destination) const { return renames_.at(destination) == Renames::work; }

 private:
  enum class Renames { unknown, work, refused };
  std::map<std::size_t, Copy> copies_;
  std::vector<Renames> renames_;
};

}  // namespace StorrowCore::engine
