// What the primary phase of the dual-disk relay proved about one primary file, handed to the
// backup phase, which checks each file against it before reading it. Plain values; any thread.
#pragma once

#include <map>
#include <string>

#include "StorrowCore/Enumerations.h"
#include "system/Snapshot.h"

namespace StorrowCore::engine {

struct SourceProof {
  Snapshot snapshot;  // the primary file right after the primary phase
  std::string checksum;
  VerificationMode mode = VerificationMode::sha256;  // the algorithm of checksum
};

// Keyed by the file's path relative to the primary root.
using SourceProofs = std::map<std::string, SourceProof>;

}  // namespace StorrowCore::engine
