// Where a planned file goes below the job folder of each destination. Pure; any thread.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "StorrowCore/Enumerations.h"
#include "StorrowCore/ScanTypes.h"

namespace StorrowCore::engine {

// Key: a still file's absolute path without its extension, lower-cased; value: its format
// (raw, jpg or image).
using CompanionFormats = std::map<std::string, MediaCategory>;

// The relative destination path ("/"-separated, no leading "/") of `file` scanned from `source`.
std::string storrowRelativePath(const MediaFile& file, const std::filesystem::path& source, bool keepParents,
                                bool categorize, bool compactTimelapse, const CompanionFormats& companionFormats);

}  // namespace StorrowCore::engine
