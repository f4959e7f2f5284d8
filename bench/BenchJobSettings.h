// The settings of the benchmarks' jobs through the application: the source copied with its
// folders kept into a folder "bench" of each destination, nothing sorted, every copy verified
// by SHA-256.
#pragma once

#include "Model/SavedSettings.h"

namespace BenchSupport {

inline void useBenchJob(Quillmere::SavedSettings& settings) {
  settings.mediaOnly = false;
  settings.keepParents = true;
  settings.classify = false;
  settings.dated = false;
  settings.directoryTemplate = "bench";
  settings.verification = StorrowCore::VerificationMode::sha256;
}

}  // namespace BenchSupport
