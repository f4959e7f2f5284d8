// The direct copy pipeline: copies every planned source file to every destination root
// through a hidden temporary next to the target, verifies and publishes each copy, re-checks
// everything at the end and returns the report. One synchronous call on the caller's thread;
// onRecord and progress are called on that thread, in order.
#pragma once

#include <optional>
#include <vector>

#include "StorrowCore/CopyConfiguration.h"
#include "StorrowCore/CopyControl.h"
#include "StorrowCore/CopyTypes.h"
#include "StorrowCore/ScanTypes.h"
#include "StorrowCore/StorrowEngine.h"
#include "pipeline/IoBuffer.h"
#include "pipeline/SourceProof.h"

namespace StorrowCore::engine {

// manifest: the file list instead of a scan. proofs: what the relay's primary phase proved,
// checked before each primary file is read. preserveLayout: relative paths are destination
// paths (no layout rule, no file-name template).
// Throws StorrowError (cancelled, changed, targetChanged, unsafePath, io, insufficientSpace,
// invalidConfiguration, the template's errors). On every way out its unpublished temporaries
// are removed; published targets stay, with their records already delivered. The report holds
// the records unless `recordsInReport` is false.
CopyReport runDirect(const CopyConfiguration& configuration, const std::optional<std::vector<MediaFile>>& manifest,
                     const SourceProofs& proofs, bool preserveLayout, CopyControl& control,
                     const StorrowEngine::RecordHandler& onRecord, const StorrowEngine::ProgressHandler& progress,
                     IoBuffer& buffer, bool recordsInReport = true);

}  // namespace StorrowCore::engine
