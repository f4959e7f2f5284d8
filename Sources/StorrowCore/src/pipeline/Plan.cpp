/*
 * Settles what a run will do before it copies: checkEntry validates source, destinations and
 * target folder and fixes the start time, then planRun lists the files, numbers them for naming
 * and records the state each one has now. The lists of files and states run in parallel by
 * position, and the final source check compares against both. Bad input ends in an exception, so a
 * returned plan holds at least one file and no path twice.
 */
#include "pipeline/Plan.h"

#include <set>

#include "EngineTexts.h"
#include "StorrowCore/NameLimit.h"
#include "StorrowCore/StorrowEngine.h"
#include "StorrowCore/StorrowError.h"
#include "StorrowCore/StorrowTemplate.h"
#include "naming/CaseMapping.h"
#include "naming/PathExtension.h"
#include "naming/SourcePath.h"
#include "scan/ScannedStates.h"
#include "system/FileSystem.h"
#include "system/Guards.h"

namespace StorrowCore::engine {
namespace {

// Splits at slashes and drops empty pieces: "a//b/" gives "a" and "b", and an empty text gives
// none.
std::vector<std::string> pieces(const std::string& folder) {
  std::vector<std::string> result;
  std::size_t at = 0;
  while (at <= folder.size()) {
    std::size_t slash = folder.find('/', at);
    if (slash == std::string::npos) slash = folder.size();
    if (slash > at) result.push_back(folder.substr(at, slash - at));
    at = slash + 1;
  }
  return result;
}

}  // namespace

// Returns the folder in one normal form that cannot climb out of the destination it is appended
// to; an empty folder stays empty, meaning the destination itself.
std::string checkedRelativeFolder(const std::string& folder) {
  if (!folder.empty() && folder.front() == '/') throw StorrowError::unsafePath(folder);
  if (folder.find('\\') != std::string::npos) throw StorrowError::unsafePath(folder);
  // Refused before anything is created, rather than failing at the first file.
  if (auto name = overlongName(folder))
    throw StorrowError::invalidConfiguration(std::string(texts::folderNameTooLong) + *name);
  std::string joined;
  for (const std::string& piece : pieces(folder)) {
    // Only whole pieces count, so a name such as "..a" passes.
    if (piece == "." || piece == "..") throw StorrowError::unsafePath(folder);
    if (!joined.empty()) joined += '/';
    joined += piece;
  }
  return joined;  // "a//b" is the folder a/b
}

RunEntry checkEntry(const CopyConfiguration& configuration, CopyControl& control) {
  RunEntry entry;
  entry.started = FileSystem::current().now();
  control.checkpoint();

  rejectLinks(configuration.source);
  struct stat sourceStatus = statInfo(configuration.source);
  // For a single file the root is its parent folder, so relative paths are formed the same way in
  // both cases.
  entry.sourceRoot = S_ISREG(sourceStatus.st_mode) ? configuration.source.parent_path() : configuration.source;
  checkedDirectory(entry.sourceRoot);

  if (configuration.destinations.empty()) throw StorrowError::invalidConfiguration(std::string(texts::noDestination));

  std::string folder = configuration.relativeFolder;
  if (configuration.directoryTemplate) {
    // A template replaces relativeFolder altogether, and its result passes through the same check
    // as a folder given directly.
    folder = StorrowTemplate::folder(*configuration.directoryTemplate,
                                     configuration.templateValues.value_or(std::map<std::string, std::string>{}),
                                     configuration.source, entry.started);
  }
  entry.relativeFolder = checkedRelativeFolder(folder);

  for (const auto& destination : configuration.destinations) {
    rejectLinks(destination);
    struct stat status = statInfo(destination);
    if (!S_ISDIR(status.st_mode)) throw StorrowError::unsafePath(pathText(destination));
  }
  // Each destination is compared with the source and with those before it, so every pair is tested
  // once; a destination given twice is meant to be caught here too.
  for (std::size_t i = 0; i < configuration.destinations.size(); ++i) {
    const auto& destination = configuration.destinations[i];
    if (overlap(entry.sourceRoot, destination)) throw StorrowError::unsafePath(pathText(destination));
    for (std::size_t j = 0; j < i; ++j)
      if (overlap(configuration.destinations[j], destination)) throw StorrowError::unsafePath(pathText(destination));
  }
  entry.destinations = configuration.destinations;
  return entry;
}

Scope effectiveScope(const CopyConfiguration& configuration) {
  // Without mediaOnly the folder structure is always kept and nothing is categorised, whatever the
  // configuration asks for.
  if (!configuration.mediaOnly) return Scope{true, false};
  return Scope{configuration.keepParents, configuration.categorize};
}

// Files in one folder that differ only in extension or letter case get the same key, such as
// IMG_1.JPG and img_1.mov; the folder is part of it, so equal names elsewhere stay apart.
std::string sequenceKey(const std::string& relativePath) {
  const std::size_t slash = relativePath.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : relativePath.substr(0, slash + 1);
  return lowercased(folder + std::string(deletingPathExtension(relativePath)));
}

RunPlan planRun(const CopyConfiguration& configuration, const std::optional<std::vector<MediaFile>>& manifest,
                const std::filesystem::path& sourceRoot, CopyControl& control) {
  RunPlan plan;
  // A scanned file's planned state is the one the scan read; a manifest's files are read here.
  std::vector<Snapshot> scannedStates;
  if (manifest) {
    plan.files = *manifest;
  } else {
    // The final source check scans again with the same arguments and compares position by
    // position, so both calls must stay alike.
    ScannedFiles scanned = scanWithStates(configuration.source, configuration.mediaOnly, configuration.filter, control);
    plan.files = std::move(scanned.result.files);
    scannedStates = std::move(scanned.states);
  }
  plan.companionFormats = companionFormats(plan.files, sourceRoot);
  for (const MediaFile& file : plan.files) {
    // Numbers start at 1 in plan order, and a shared key keeps its first number: a.jpg, a.mov,
    // b.jpg get 1, 1, 2.
    const std::string key = sequenceKey(file.relativePath);
    if (!plan.sequenceNumbers.contains(key))
      plan.sequenceNumbers.emplace(key, static_cast<std::int64_t>(plan.sequenceNumbers.size()) + 1);
  }
  // Compared exactly, unlike the sequence keys: paths differing in letter case are two files here.
  std::set<std::string> seen;
  for (const MediaFile& file : plan.files)
    if (!seen.insert(file.relativePath).second)
      throw StorrowError::invalidConfiguration(std::string(texts::duplicatePlanPath));
  if (manifest) {
    // Filled in the order of plan.files, because a file and its state are matched by index alone.
    plan.initialSnapshots.reserve(plan.files.size());
    for (const MediaFile& file : plan.files)
      plan.initialSnapshots.push_back(regularFileSnapshot(sourceFilePath(sourceRoot, file.relativePath)));
  } else {
    plan.initialSnapshots = std::move(scannedStates);
  }
  for (const MediaFile& file : plan.files) plan.plannedBytes += file.size;
  if (plan.files.empty()) throw StorrowError::invalidConfiguration(std::string(texts::nothingToCopy));
  return plan;
}

void RunPlan::releaseNaming() {
  // Call this only once no more names are to be made; files and initialSnapshots stay for the
  // final source check.
  companionFormats = {};
  sequenceNumbers = {};
}

}  // namespace StorrowCore::engine
