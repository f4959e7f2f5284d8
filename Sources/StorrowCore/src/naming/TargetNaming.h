// Where one planned file lands below a destination's job folder: the layout rule, the
// file-name template where it may apply, keep-both names, and which files must keep their
// original names (panorama sets, time-lapse sequences, proxies, RED clips). Pure; any thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "StorrowCore/CopyConfiguration.h"
#include "StorrowCore/ScanTypes.h"
#include "pipeline/Plan.h"

namespace StorrowCore::engine {

// The path of the file relative to the job folder. With preserveLayout its relative path;
// otherwise the layout rule, then the file-name template when it applies.
// Throws StorrowError from the file-name template.
std::string destinationPath(const MediaFile& file, const std::filesystem::path& sourceFile,
                            const CopyConfiguration& configuration, const RunPlan& plan,
                            const std::filesystem::path& sourceRoot, bool preserveLayout);

// A file whose name a sequence or clip depends on: a different file under its name cannot be
// kept beside it under another name.
bool mustKeepOriginalName(const MediaFile& file, const std::filesystem::path& sourceFile);
// Two planned files on one target where the second cannot be renamed.
bool refusesSharedTarget(const MediaFile& file, const std::filesystem::path& sourceFile, ConflictPolicy policy);

// planned's folder + its name without extension + "_副本" + n + "." + extension (when it has
// one): IMG_0001.JPG gives IMG_0001_副本1.JPG.
std::string keepBothCandidate(const std::string& planned, std::int64_t n);

}  // namespace StorrowCore::engine
