// The persisted job settings ("settings.json", and inside every preset) with its destination
// list. The reader is tolerant: every key is optional and takes its default, but a present key
// of the wrong type, an unknown enumeration text or a target without "path" fails the whole
// record. Plain values; any thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Model/WorkflowMode.h"
#include "StorrowCore/Date.h"
#include "StorrowCore/Enumerations.h"
#include "StorrowCore/JsonCoding.h"

namespace Quillmere {

// One destination folder; identified by its path.
struct TargetItem {
  std::string path;

  const std::string& id() const { return path; }
  friend bool operator==(const TargetItem&, const TargetItem&) = default;
};

inline constexpr const char* kDefaultDirectoryTemplate = "{date}/{project}/{camera}/{card}/{source}";

struct SavedSettings {
  std::vector<TargetItem> targets;
  bool mediaOnly = false;
  bool excludeVideoProxies = false;
  bool keepParents = true;
  bool classify = true;
  bool dated = true;
  std::string project;
  std::string cameraLabel;
  std::string cardLabel;
  WorkflowMode mode = WorkflowMode::safe;
  StorrowCore::VerificationMode verification = StorrowCore::VerificationMode::sha256;
  StorrowCore::ConflictPolicy conflictPolicy = StorrowCore::ConflictPolicy::keepBoth;
  std::string directoryTemplate = kDefaultDirectoryTemplate;
  std::string filenameTemplate;
  std::vector<std::string> categoryFilter;  // category display names; empty means all
  std::string extensionFilter;              // as typed
  std::optional<StorrowCore::Date> modifiedAfter;
  std::optional<StorrowCore::Date> modifiedBefore;

  friend bool operator==(const SavedSettings&, const SavedSettings&) = default;
};

// Whether the destination is an absolute path. "reldest" is not: no job can copy there, and no
// stored file URL can hold it.
bool hasAbsolutePath(const TargetItem& target);
// The path of the first destination that is not absolute; nothing when every one is.
std::optional<std::string> firstRelativeTarget(const SavedSettings& settings);

StorrowCore::Json toJson(const SavedSettings& settings);
// The reader of a stored file ("settings.json", a preset of "presets.json"). Throws
// StorrowCore::JsonDecodeError. Migrates the old one-level folder template.
SavedSettings savedSettingsFromJson(const StorrowCore::Json& value);
// The same decoder for settings a page edits: nothing is migrated, so what the user typed
// stays as typed. Throws StorrowCore::JsonDecodeError.
SavedSettings editedSettingsFromJson(const StorrowCore::Json& value);

}  // namespace Quillmere
