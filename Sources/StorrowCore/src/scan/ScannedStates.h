// The scan as StorrowEngine::scan gives it, with the status of each listed file as the walk read
// it (fstatat relative to its open folder, no link followed): the copy pipeline's plan and its
// final source check compare these instead of reading every file's status again by path. The
// caller's thread, through the file-system seam.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "StorrowCore/CopyControl.h"
#include "StorrowCore/ScanTypes.h"
#include "system/Snapshot.h"

namespace StorrowCore::engine {

struct ScannedFiles {
  ScanResult result;
  std::vector<Snapshot> states;  // one for each of result.files, at the same index
};

// Throws as StorrowEngine::scan.
ScannedFiles scanWithStates(const std::filesystem::path& source, bool mediaOnly,
                            const std::optional<ScanOptions>& options, CopyControl& control);

}  // namespace StorrowCore::engine
