// One job's complete input. Stored inside "queue.json" and "history.json", so its JSON form
// (CopyJson.h) is binding. The constructor checks nothing; the pipeline validates.
// Plain value; any thread.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "StorrowCore/Enumerations.h"
#include "StorrowCore/ScanTypes.h"

namespace StorrowCore {

struct CopyConfiguration {
  std::filesystem::path source;                     // absolute, no trailing "/"
  std::vector<std::filesystem::path> destinations;  // in dual mode the first is the primary disk
  std::string relativeFolder;
  bool mediaOnly = false;
  bool keepParents = false;
  bool categorize = false;
  VerificationMode verify = VerificationMode::sha256;
  std::optional<ConflictPolicy> conflictPolicy;  // absent acts as keepBoth
  std::optional<ScanOptions> filter;
  std::optional<std::string> directoryTemplate;
  std::optional<std::string> filenameTemplate;
  std::optional<std::map<std::string, std::string>> templateValues;
  std::optional<bool> backupFromPrimary;
  std::optional<bool> compactTimelapseFolders;

  ConflictPolicy effectiveConflictPolicy() const { return conflictPolicy.value_or(ConflictPolicy::keepBoth); }
  bool isDual() const { return backupFromPrimary.value_or(false); }
  friend bool operator==(const CopyConfiguration&, const CopyConfiguration&) = default;
};

}  // namespace StorrowCore
