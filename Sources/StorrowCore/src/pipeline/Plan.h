// The entry checks of one pipeline run and its plan: which files go, in which order, under
// which sequence numbers, and the state each source file had when planned. Nothing is written
// here. The job's thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "StorrowCore/CopyConfiguration.h"
#include "StorrowCore/CopyControl.h"
#include "StorrowCore/Date.h"
#include "StorrowCore/ScanTypes.h"
#include "naming/Layout.h"
#include "system/Snapshot.h"

namespace StorrowCore::engine {

struct RunEntry {
  Date started;
  std::filesystem::path sourceRoot;  // the source, or its folder when it is a file
  std::vector<std::filesystem::path> destinations;
  std::string relativeFolder;  // "/"-joined pieces without empty ones; empty means the root
};

// The entry checks in their order: source, destinations present, job folder (rendered from
// the directory template when there is one), its safety, every destination a plain folder,
// no overlaps. Identities are taken by JobRoots right after.
// Throws StorrowError (cancelled, unsafePath, io, invalidConfiguration "请至少选择一个目标目录",
// the template's errors). Touches nothing.
RunEntry checkEntry(const CopyConfiguration& configuration, CopyControl& control);

// The job folder as used below each destination: "/"-separated pieces without empty ones
// ("a//b" is a/b). Throws StorrowError::unsafePath(folder) when it begins with "/", holds "\\"
// or a "." or ".." piece, and invalidConfiguration when a piece is longer than a name may be.
std::string checkedRelativeFolder(const std::string& folder);

// The effective scope: the whole-folder scope keeps the source tree and makes no category
// folders, whatever the configuration holds.
struct Scope {
  bool keepParents = true;
  bool categorize = false;
};
Scope effectiveScope(const CopyConfiguration& configuration);

// Files whose relative paths differ only in the extension share a number.
std::string sequenceKey(const std::string& relativePath);

struct RunPlan {
  std::vector<MediaFile> files;
  CompanionFormats companionFormats;
  std::map<std::string, std::int64_t> sequenceNumbers;  // by sequenceKey
  std::vector<Snapshot> initialSnapshots;               // one per file, in the order of files
  std::int64_t plannedBytes = 0;                        // sum of the files' sizes

  // The companion formats and sequence numbers only name targets: phase 1 needs them, the
  // phases after it do not, and on a card of many files they are worth handing back.
  void releaseNaming();
};

// The manifest when given, else a scan of the source; then companions, sequence numbers, the
// duplicate check and the initial snapshots (a scanned file's as the scan read it, a manifest's
// read by path here).
// Throws StorrowError: the scan's errors, invalidConfiguration (duplicate paths, nothing to
// copy), unsafePath (a manifest's file that is not a regular file), io.
RunPlan planRun(const CopyConfiguration& configuration, const std::optional<std::vector<MediaFile>>& manifest,
                const std::filesystem::path& sourceRoot, CopyControl& control);

}  // namespace StorrowCore::engine
