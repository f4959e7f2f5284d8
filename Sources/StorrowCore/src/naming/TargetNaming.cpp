/*
 * Decides the final name of each copy. destinationPath takes the folder layout from
 * storrowRelativePath and, where templateApplies allows it, replaces the last component with a
 * rendered name. The other functions answer what may happen to a name when targets collide:
 * whether it must stay, whether sharing a target is refused, and what a numbered alternative looks
 * like.
 */
#include "naming/TargetNaming.h"

#include "EngineTexts.h"
#include "StorrowCore/StorrowTemplate.h"
#include "naming/CaseMapping.h"
#include "naming/PathExtension.h"
#include "naming/SourcePath.h"
#include "scan/Classification.h"
#include "system/Guards.h"

namespace StorrowCore::engine {
namespace {

bool isSequenceCategory(MediaCategory category) {
  return category == MediaCategory::timelapse || category == MediaCategory::proxy;
}

// A component of the absolute path, the file's own name included, ends with ".rdc".
bool belongsToRedClip(const std::filesystem::path& sourceFile) {
  return isInRedClipFolder(sourceFile) || lowercased(lastComponent(pathText(sourceFile))).ends_with(".rdc");
}

// A timelapse or proxy marker in the path rules out the template for a file of any category,
// whereas mustKeepOriginalName considers markers only for sidecars.
bool templateApplies(const MediaFile& file, const std::filesystem::path& sourceFile,
                     const CopyConfiguration& configuration) {
  return configuration.filenameTemplate && !configuration.filenameTemplate->empty() &&
         !isSequenceCategory(file.category) && !hasTimelapseMarker(sourceFile) && !hasProxyMarker(sourceFile) &&
         !panoramaRelativePath(sourceFile) && !belongsToRedClip(sourceFile);
}

}  // namespace

std::string destinationPath(const MediaFile& file, const std::filesystem::path& sourceFile,
                            const CopyConfiguration& configuration, const RunPlan& plan,
                            const std::filesystem::path& sourceRoot, bool preserveLayout) {
  // A preserved layout bypasses both the folder rules and the filename template.
  if (preserveLayout) return file.relativePath;
  const Scope scope = effectiveScope(configuration);
  std::string path = storrowRelativePath(file, sourceRoot, scope.keepParents, scope.categorize,
                                         configuration.compactTimelapseFolders.value_or(false), plan.companionFormats);
  if (!templateApplies(file, sourceFile, configuration)) return path;
  // The plan must already hold a number under this file's sequenceKey; it is looked up only once
  // the template is known to apply.
  const std::int64_t sequence = plan.sequenceNumbers.at(sequenceKey(file.relativePath));
  const std::string name = StorrowTemplate::filename(*configuration.filenameTemplate, sourceFile, sequence);
  // Only the text after the last "/" changes: "A/IMG.CR3" with the name "X.CR3" becomes "A/X.CR3".
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? name : path.substr(0, slash + 1) + name;
}

bool mustKeepOriginalName(const MediaFile& file, const std::filesystem::path& sourceFile) {
  if (panoramaRelativePath(sourceFile) || isSequenceCategory(file.category) || belongsToRedClip(sourceFile))
    return true;
  return file.category == MediaCategory::sidecar && (hasTimelapseMarker(sourceFile) || hasProxyMarker(sourceFile));
}

// Under the overwrite policy any file is refused a shared target, since a second copy would
// replace the first.
bool refusesSharedTarget(const MediaFile& file, const std::filesystem::path& sourceFile, ConflictPolicy policy) {
  return panoramaRelativePath(sourceFile) || isSequenceCategory(file.category) || policy == ConflictPolicy::overwrite;
}

// The number goes before the extension, so the type survives: "A/IMG.CR3" with n = 2 gives
// "A/IMG", the infix, then "2.CR3". deletingPathExtension returns only the last component, so the
// folder is put back separately. Whether the candidate is free is not checked here.
std::string keepBothCandidate(const std::string& planned, std::int64_t n) {
  const std::size_t slash = planned.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : planned.substr(0, slash + 1);
  const std::string_view extension = pathExtension(planned);
  std::string candidate =
      folder + std::string(deletingPathExtension(planned)) + std::string(texts::keepBothInfix) + std::to_string(n);
  if (!extension.empty()) {
    candidate += '.';
    candidate += extension;
  }
  return candidate;
}

}  // namespace StorrowCore::engine
