/*
 * Converts the job settings to and from JSON and checks their destinations for absolute paths.
 * Both readers share one decoder, editedSettingsFromJson(), which starts from the defaults and
 * overwrites what the record holds; savedSettingsFromJson() then adds the template migration. The
 * record is built in a local value, so a decoding error leaves the caller with no half-filled
 * settings.
 */
#include "Model/SavedSettings.h"

#include "Model/StoredDates.h"
#include "StorrowCore/CopyJson.h"

namespace Quillmere {

using StorrowCore::Json;
using StorrowCore::JsonDecodeError;
namespace json = StorrowCore::json;

namespace {

// The one-level template of older versions lacked the device placeholder.
constexpr const char* kOldOneLevelTemplate = "{date}{project}机位{camera}卡号{card}";
// Differs from the old text only by the device placeholder after the project. As the two are
// unequal, migrating a record a second time changes nothing.
constexpr const char* kNewOneLevelTemplate = "{date}{project}{device}机位{camera}卡号{card}";

// Each destination is an object with a "path" key, not a bare string; targetFromJson() accepts no
// other form.
Json toJson(const TargetItem& target) { return Json{{"path", target.path}}; }

TargetItem targetFromJson(const Json& value) {
  json::requireObject(value, "TargetItem");
  return TargetItem{json::requireString(value, "path")};
}

}  // namespace

// Looks at the first byte only and never at the disk: "/" passes, "~/out" and "" do not. The empty
// test must come first, since front() of an empty string is undefined.
bool hasAbsolutePath(const TargetItem& target) { return !target.path.empty() && target.path.front() == '/'; }

// An empty path counts as relative, so the result can hold an empty string. Callers must test the
// optional itself, not its text.
std::optional<std::string> firstRelativeTarget(const SavedSettings& settings) {
  for (const auto& target : settings.targets)
    if (!hasAbsolutePath(target)) return target.path;
  return std::nullopt;
}

Json toJson(const SavedSettings& s) {
  Json targets = Json::array();
  for (const auto& target : s.targets) targets.push_back(toJson(target));
  Json out{{"targets", targets},
           {"mediaOnly", s.mediaOnly},
           {"excludeVideoProxies", s.excludeVideoProxies},
           {"keepParents", s.keepParents},
           {"classify", s.classify},
           {"dated", s.dated},
           {"project", s.project},
           {"cameraLabel", s.cameraLabel},
           {"cardLabel", s.cardLabel},
           {"mode", std::string(rawValue(s.mode))},
           {"verification", StorrowCore::toJson(s.verification)},
           {"conflictPolicy", StorrowCore::toJson(s.conflictPolicy)},
           {"directoryTemplate", s.directoryTemplate},
           {"filenameTemplate", s.filenameTemplate},
           {"categoryFilter", s.categoryFilter},
           {"extensionFilter", s.extensionFilter}};
  // A bound that is not set writes no key, and the reader turns a missing key back into no bound.
  if (s.modifiedAfter) out["modifiedAfter"] = storedDate(*s.modifiedAfter);
  if (s.modifiedBefore) out["modifiedBefore"] = storedDate(*s.modifiedBefore);
  return out;
}

SavedSettings editedSettingsFromJson(const Json& value) {
  json::requireObject(value, "SavedSettings");
  // The member initializers supply the value for each missing key: without "keepParents" the
  // result is true, not false.
  SavedSettings s;
  auto present = [&](const char* key) { return json::has(value, key); };
  if (present("targets")) {
    const Json& targets = value.at("targets");
    if (!targets.is_array()) throw JsonDecodeError("expected an array: targets");
    // Relative paths are accepted here and the order is kept; firstRelativeTarget() is the
    // separate check for them.
    for (const auto& target : targets) s.targets.push_back(targetFromJson(target));
  }
  if (present("mediaOnly")) s.mediaOnly = json::requireBool(value, "mediaOnly");
  if (present("excludeVideoProxies")) s.excludeVideoProxies = json::requireBool(value, "excludeVideoProxies");
  if (present("keepParents")) s.keepParents = json::requireBool(value, "keepParents");
  if (present("classify")) s.classify = json::requireBool(value, "classify");
  if (present("dated")) s.dated = json::requireBool(value, "dated");
  if (present("project")) s.project = json::requireString(value, "project");
  if (present("cameraLabel")) s.cameraLabel = json::requireString(value, "cameraLabel");
  if (present("cardLabel")) s.cardLabel = json::requireString(value, "cardLabel");
  if (present("mode")) {
    // The mode is looked up from its text here, so the unknown case must be thrown here too. The
    // two engine enumerations below get the JSON value and are decoded by the engine's own
    // functions.
    auto mode = workflowModeFromRaw(json::requireString(value, "mode"));
    if (!mode) throw JsonDecodeError("unknown value for WorkflowMode");
    s.mode = *mode;
  }
  if (present("verification")) s.verification = StorrowCore::verificationModeFromJson(value.at("verification"));
  if (present("conflictPolicy")) s.conflictPolicy = StorrowCore::conflictPolicyFromJson(value.at("conflictPolicy"));
  if (present("directoryTemplate")) s.directoryTemplate = json::requireString(value, "directoryTemplate");
  if (present("filenameTemplate")) s.filenameTemplate = json::requireString(value, "filenameTemplate");
  if (present("categoryFilter")) s.categoryFilter = json::asStringArray(value.at("categoryFilter"), "categoryFilter");
  if (present("extensionFilter")) s.extensionFilter = json::requireString(value, "extensionFilter");
  if (present("modifiedAfter")) s.modifiedAfter = readStoredDate(value.at("modifiedAfter"), "modifiedAfter");
  if (present("modifiedBefore")) s.modifiedBefore = readStoredDate(value.at("modifiedBefore"), "modifiedBefore");
  return s;
}

SavedSettings savedSettingsFromJson(const Json& value) {
  SavedSettings s = editedSettingsFromJson(value);
  // Compares the whole text, so a template that differs by a single character is left alone. A
  // record without the key holds the default template by now, which does not match either.
  if (s.directoryTemplate == kOldOneLevelTemplate) s.directoryTemplate = kNewOneLevelTemplate;
  return s;
}

}  // namespace Quillmere
