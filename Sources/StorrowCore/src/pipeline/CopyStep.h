// Phase 1's copy of one source file into a hidden temporary beside its target, in 4 MiB
// pieces with pause, cancel and device checks between them, synchronised to the medium before
// it waits for phase 2. The job's thread.
#pragma once

#include <cstddef>

#include "pipeline/DirectRun.h"
#include "pipeline/TargetResolution.h"

namespace StorrowCore::engine {

// Claims the target, writes the temporary and appends the pending copy. The temporary is made
// through its folder's descriptor where the run holds the folder (TemporaryFolders), and the
// source is opened at the turn's first copy and read again from its start for the next.
// Throws StorrowError: insufficientSpace (before the temporary exists), io (create, read,
// write, sync, close), changed(source) when the source is not the planned size or state,
// unsafePath, cancelled, the device check's errors. The temporary is left for the run's
// clean-up.
void copyIntoTemporary(DirectRun& run, SourceTurn& turn, std::size_t destination, const FinalTarget& target);

}  // namespace StorrowCore::engine
