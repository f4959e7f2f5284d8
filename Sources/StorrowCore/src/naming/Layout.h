// Where a planned file goes below the job folder of each destination. Pure; any thread;
// nothing here reads the disk or throws.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "StorrowCore/Enumerations.h"
#include "StorrowCore/ScanTypes.h"

namespace StorrowCore::engine {

// Key: a still file's absolute path without its extension, lower-cased; value: its format
// (raw, jpg or image).
using CompanionFormats = std::map<std::string, MediaCategory>;

// The relative destination path ("/"-separated, no leading "/") of `file` scanned from `source`.
std::string storrowRelativePath(const MediaFile& file, const std::filesystem::path& source, bool keepParents,
                                bool categorize, bool compactTimelapse, const CompanionFormats& companionFormats);

// The key of a file in CompanionFormats: its absolute path without the extension, lower-cased.
std::string companionKey(std::string_view absolutePath);
// The still formats of the planned files (relative to `sourceRoot`), in plan order: a RAW
// still takes its key over a JPG or other image of the same name; otherwise the first still
// of that name keeps it.
CompanionFormats companionFormats(const std::vector<MediaFile>& files, const std::filesystem::path& sourceRoot);

}  // namespace StorrowCore::engine
