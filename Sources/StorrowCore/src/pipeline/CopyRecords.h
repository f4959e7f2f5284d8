// The final per-file outcomes the pipeline hands to onRecord: an identical file found in
// place, a different file left alone, a new verified copy. Pure; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "StorrowCore/CopyTypes.h"
#include "StorrowCore/Enumerations.h"

namespace StorrowCore::engine {

// The target already held the source's content, compared by SHA-256.
CopyRecord skippedRecord(const std::string& source, const std::string& target, std::int64_t bytes,
                         const std::string& sha256);
// A different file of that name was left in place, unverified.
CopyRecord conflictRecord(const std::string& source, const std::string& target, std::int64_t bytes);
// A new copy, published with `method` and verified in `verify` (no checksum in quick mode).
CopyRecord copiedRecord(const std::string& source, const std::string& target, std::int64_t bytes,
                        VerificationMode verify, const std::optional<std::string>& checksum, PublishingMethod method);

}  // namespace StorrowCore::engine
