// The dual-disk relay: the card is copied once to the first destination with full
// verification, and every other destination is made from that proven primary copy and checked
// against the checksums it was proven to have. One job to the caller: one stream of records,
// one progress from zero to the end of the last backup, one report. Synchronous on the
// caller's thread; both phases call onRecord and progress on it.
#pragma once

#include "StorrowCore/CopyConfiguration.h"
#include "StorrowCore/CopyControl.h"
#include "StorrowCore/CopyTypes.h"
#include "StorrowCore/StorrowEngine.h"
#include "pipeline/IoBuffer.h"

namespace StorrowCore::engine {

// Throws StorrowError: invalidConfiguration (fewer than two destinations or quick mode; a
// primary copy that is not completely copied and content-verified), the guards' errors,
// changed (a primary record outside the primary root or without checksum, a destination
// replaced, a primary file changed after its proof), unsafePath, io, cancelled, and anything
// either pipeline run throws. Published files stay; each phase removes its temporaries.
CopyReport runViaPrimary(const CopyConfiguration& configuration, CopyControl& control,
                         const StorrowEngine::RecordHandler& onRecord, const StorrowEngine::ProgressHandler& progress,
                         IoBuffer& buffer, bool recordsInReport = true);

}  // namespace StorrowCore::engine
