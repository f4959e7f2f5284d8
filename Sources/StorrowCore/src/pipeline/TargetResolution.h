// Phase 1's choice of target for one file on one destination: a file already in place and
// identical is recorded as skipped; a different one is kept (new name), skipped or marked for
// replacement by the conflict policy; sequences that must keep their names are refused.
// Never changes an existing file. The job's thread.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "StorrowCore/ScanTypes.h"
#include "pipeline/DirectRun.h"
#include "system/FileSystem.h"
#include "system/Snapshot.h"

namespace StorrowCore::engine {

// One source file in its turn of phase 1.
struct SourceTurn {
  const MediaFile& file;
  std::size_t planIndex;         // the file's index in the run's plan
  std::filesystem::path source;  // source root + relative path
  Snapshot current;              // read when the turn began; equal to the initial snapshot
  // The source open for reading, from its turn's first copy on, for every copy of the turn
  // (each after the first reads it again from its start, unless it was kept whole).
  FileDescriptor input;
  // A small file read whole by the turn's first copy is kept (DirectRun::keptSource) for the
  // next copies, which write those bytes instead of reading the file again: the same bytes,
  // found to be the planned content by the status check after that read.
  bool kept = false;
};

// Where the copy goes, and the state of the file it replaces under the overwrite policy.
struct FinalTarget {
  std::string path;
  std::optional<Snapshot> overwrite;
};

// None when the file is done for this destination (a record was delivered). plannedFound: whether
// the planned target was there when its path was last checked for links, with nothing done on
// it since (its status is not read again).
// Throws StorrowError: unsafePath (not a regular file), io, changed (source or proof moved),
// targetChanged (an existing target that would not hold still), invalidConfiguration (a
// sequence file meeting a different file, two files on one target that cannot be renamed),
// cancelled.
std::optional<FinalTarget> resolveTarget(DirectRun& run, const SourceTurn& turn, std::size_t destination,
                                         const std::string& planned, bool plannedFound);

}  // namespace StorrowCore::engine
