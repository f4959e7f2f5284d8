/*
 * Converts the copy engine's settings, scan results and reports to JSON values and back. Each
 * toJson has a reader that checks shape and types through the json helpers and throws
 * JsonDecodeError on the first mismatch, so a caller gets a complete object or none. Larger types
 * are built from the smaller ones: a report holds a configuration and records, and a configuration
 * may hold scan options. Unset optional fields are left out when writing, and a missing or null
 * key reads back as unset. Keys that a reader does not know are ignored.
 */
#include "StorrowCore/CopyJson.h"

#include "StorrowCore/FileUrl.h"
#include "StorrowCore/Uuid.h"

namespace StorrowCore {
namespace {

// Reads the value as a string and passes it to the given fromRaw function. A text it does not know
// throws instead of falling back to a default, and the message carries the type name in `what`,
// not the JSON key.
template <typename Enum>
Enum enumFromJson(const Json& value, std::optional<Enum> (*fromRaw)(std::string_view), const char* what) {
  auto parsed = fromRaw(json::asString(value, what));
  if (!parsed) throw JsonDecodeError(std::string("unknown value for ") + what);
  return *parsed;
}

}  // namespace

Json toJson(VerificationMode mode) { return std::string(rawValue(mode)); }
Json toJson(ConflictPolicy policy) { return std::string(rawValue(policy)); }
Json toJson(MediaCategory category) { return std::string(rawValue(category)); }
Json toJson(CopyAction action) { return std::string(rawValue(action)); }
Json toJson(PublishingMethod method) { return std::string(rawValue(method)); }
Json toJson(CopyStatus status) { return std::string(rawValue(status)); }

VerificationMode verificationModeFromJson(const Json& value) {
  return enumFromJson(value, &verificationModeFromRaw, "VerificationMode");
}
ConflictPolicy conflictPolicyFromJson(const Json& value) {
  return enumFromJson(value, &conflictPolicyFromRaw, "ConflictPolicy");
}
MediaCategory mediaCategoryFromJson(const Json& value) {
  return enumFromJson(value, &mediaCategoryFromRaw, "MediaCategory");
}
CopyAction copyActionFromJson(const Json& value) { return enumFromJson(value, &copyActionFromRaw, "CopyAction"); }
PublishingMethod publishingMethodFromJson(const Json& value) {
  return enumFromJson(value, &publishingMethodFromRaw, "PublishingMethod");
}
CopyStatus copyStatusFromJson(const Json& value) { return enumFromJson(value, &copyStatusFromRaw, "CopyStatus"); }

Json toJson(const MediaFile& file) {
  return Json{{"relativePath", file.relativePath}, {"size", file.size}, {"category", toJson(file.category)}};
}

// Relies on json::require for `category`, so a missing key is reported as such before the enum
// text is looked at.
MediaFile mediaFileFromJson(const Json& value) {
  json::requireObject(value, "MediaFile");
  return MediaFile{json::requireString(value, "relativePath"), json::requireInt64(value, "size"),
                   mediaCategoryFromJson(json::require(value, "category"))};
}

Json toJson(const ScanResult& result) {
  // Started as an array because a default Json is null: a scan without files must be written as
  // [], as the reader refuses null as a missing key.
  Json files = Json::array();
  for (const auto& file : result.files) files.push_back(toJson(file));
  return Json{{"files", files}};
}

ScanResult scanResultFromJson(const Json& value) {
  const Json& files = json::require(json::requireObject(value, "ScanResult"), "files");
  if (!files.is_array()) throw JsonDecodeError("expected an array: files");
  ScanResult result;
  for (const auto& file : files) result.files.push_back(mediaFileFromJson(file));
  return result;
}

// With nothing set this gives {}, not null, so a configuration that has an empty filter still
// reads back as having one.
Json toJson(const ScanOptions& options) {
  Json out = Json::object();
  if (options.modifiedAfter) out["modifiedAfter"] = secondsSince2001(*options.modifiedAfter);
  if (options.modifiedBefore) out["modifiedBefore"] = secondsSince2001(*options.modifiedBefore);
  if (options.categories) {
    Json categories = Json::array();
    for (auto category : *options.categories) categories.push_back(toJson(category));
    out["categories"] = categories;
  }
  if (options.extensions) out["extensions"] = *options.extensions;
  if (options.excludeVideoProxies) out["excludeVideoProxies"] = *options.excludeVideoProxies;
  return out;
}

// The object check comes first because the optional readers take a non-object for one whose keys
// are all absent; without it, a string or an array would read as options with nothing set.
ScanOptions scanOptionsFromJson(const Json& value) {
  json::requireObject(value, "ScanOptions");
  ScanOptions options;
  options.modifiedAfter = json::optionalDate(value, "modifiedAfter");
  options.modifiedBefore = json::optionalDate(value, "modifiedBefore");
  if (json::has(value, "categories")) {
    const Json& categories = value.at("categories");
    if (!categories.is_array()) throw JsonDecodeError("expected an array: categories");
    // Engaged before the loop, so that [] reads back as an empty list, which stays distinct from a
    // missing key that leaves categories unset.
    options.categories.emplace();
    for (const auto& item : categories) options.categories->push_back(mediaCategoryFromJson(item));
  }
  if (json::has(value, "extensions")) options.extensions = json::asStringArray(value.at("extensions"), "extensions");
  options.excludeVideoProxies = json::optionalBool(value, "excludeVideoProxies");
  return options;
}

// Throws StorrowError::unsafePath, through fileUrlText, when the source or a destination is empty,
// relative or holds a NUL.
Json toJson(const CopyConfiguration& c) {
  Json destinations = Json::array();
  for (const auto& destination : c.destinations) destinations.push_back(fileUrlText(destination, true));
  Json out{{"source", fileUrlText(c.source)}, {"destinations", destinations}, {"relativeFolder", c.relativeFolder},
           {"mediaOnly", c.mediaOnly},        {"keepParents", c.keepParents}, {"categorize", c.categorize},
           {"verify", toJson(c.verify)}};
  // The fields from here on are optional. Each is written only when set, so that reading can tell
  // "not chosen" from an explicit value such as false.
  if (c.conflictPolicy) out["conflictPolicy"] = toJson(*c.conflictPolicy);
  if (c.filter) out["filter"] = toJson(*c.filter);
  if (c.directoryTemplate) out["directoryTemplate"] = *c.directoryTemplate;
  if (c.filenameTemplate) out["filenameTemplate"] = *c.filenameTemplate;
  if (c.templateValues) out["templateValues"] = *c.templateValues;
  if (c.backupFromPrimary) out["backupFromPrimary"] = *c.backupFromPrimary;
  if (c.compactTimelapseFolders) out["compactTimelapseFolders"] = *c.compactTimelapseFolders;
  return out;
}

// The seven keys read through require must be present and not null; the others may be absent. An
// empty destinations array is accepted here, so a caller that needs a target has to check for one.
CopyConfiguration copyConfigurationFromJson(const Json& value) {
  json::requireObject(value, "CopyConfiguration");
  CopyConfiguration c;
  c.source = json::requireFileUrl(value, "source");
  const Json& destinations = json::require(value, "destinations");
  if (!destinations.is_array()) throw JsonDecodeError("expected an array: destinations");
  // A bad element is reported under the name of the whole array, without its position.
  for (const auto& destination : destinations) c.destinations.push_back(json::asFileUrl(destination, "destinations"));
  c.relativeFolder = json::requireString(value, "relativeFolder");
  c.mediaOnly = json::requireBool(value, "mediaOnly");
  c.keepParents = json::requireBool(value, "keepParents");
  c.categorize = json::requireBool(value, "categorize");
  c.verify = verificationModeFromJson(json::require(value, "verify"));
  // The enum and object readers have no optional form, so has() guards them; calling them on a
  // null would throw instead of leaving the field unset.
  if (json::has(value, "conflictPolicy")) c.conflictPolicy = conflictPolicyFromJson(value.at("conflictPolicy"));
  if (json::has(value, "filter")) c.filter = scanOptionsFromJson(value.at("filter"));
  c.directoryTemplate = json::optionalString(value, "directoryTemplate");
  c.filenameTemplate = json::optionalString(value, "filenameTemplate");
  if (json::has(value, "templateValues"))
    c.templateValues = json::asStringMap(value.at("templateValues"), "templateValues");
  c.backupFromPrimary = json::optionalBool(value, "backupFromPrimary");
  c.compactTimelapseFolders = json::optionalBool(value, "compactTimelapseFolders");
  return c;
}

// Source and destination are written here as the plain strings the record holds, unlike the file
// URLs of a configuration.
Json toJson(const CopyRecord& r) {
  Json out{{"source", r.source},
           {"destination", r.destination},
           {"bytes", r.bytes},
           {"action", toJson(r.action)},
           {"verification", toJson(r.verification)}};
  if (r.sha256) out["sha256"] = *r.sha256;
  if (r.publishingMethod) out["publishingMethod"] = toJson(*r.publishingMethod);
  if (r.checksum) out["checksum"] = *r.checksum;
  if (r.checksumAlgorithm) out["checksumAlgorithm"] = toJson(*r.checksumAlgorithm);
  if (r.readSource) out["readSource"] = *r.readSource;
  return out;
}

// The optional fields are read independently: a checksum without a checksumAlgorithm, or the
// reverse, is accepted and passed on as it is.
CopyRecord copyRecordFromJson(const Json& value) {
  json::requireObject(value, "CopyRecord");
  CopyRecord r;
  r.source = json::requireString(value, "source");
  r.destination = json::requireString(value, "destination");
  r.bytes = json::requireInt64(value, "bytes");
  r.action = copyActionFromJson(json::require(value, "action"));
  r.verification = verificationModeFromJson(json::require(value, "verification"));
  r.sha256 = json::optionalString(value, "sha256");
  if (json::has(value, "publishingMethod")) r.publishingMethod = publishingMethodFromJson(value.at("publishingMethod"));
  r.checksum = json::optionalString(value, "checksum");
  if (json::has(value, "checksumAlgorithm"))
    r.checksumAlgorithm = verificationModeFromJson(value.at("checksumAlgorithm"));
  r.readSource = json::optionalString(value, "readSource");
  return r;
}

// Carries the whole configuration along with the records, so a path that fileUrlText refuses makes
// writing the report throw.
Json toJson(const CopyReport& report) {
  Json records = Json::array();
  for (const auto& record : report.records) records.push_back(toJson(record));
  return Json{{"id", report.id},
              {"startedAt", secondsSince2001(report.startedAt)},
              {"finishedAt", secondsSince2001(report.finishedAt)},
              {"configuration", toJson(report.configuration)},
              {"records", records},
              {"status", toJson(report.status)}};
}

CopyReport copyReportFromJson(const Json& value) {
  json::requireObject(value, "CopyReport");
  CopyReport report;
  report.id = json::requireString(value, "id");
  // A report's identity is a UUID, read in either case and kept in the upper case it is written in.
  if (!isUuidText(report.id)) throw JsonDecodeError("expected a UUID: id");
  // Runs after the UUID check, so the only letters left to change are a to f. Ids that differ only
  // in case become equal texts.
  for (char& c : report.id) {
    if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
  }
  report.startedAt = json::requireDate(value, "startedAt");
  // Dates travel as plain numbers of seconds and are read through asDouble, so a date given as
  // text is refused. The order of start and finish is not checked.
  report.finishedAt = json::requireDate(value, "finishedAt");
  report.configuration = copyConfigurationFromJson(json::require(value, "configuration"));
  const Json& records = json::require(value, "records");
  if (!records.is_array()) throw JsonDecodeError("expected an array: records");
  // One unreadable record throws out of the loop and refuses the whole report; none is skipped.
  for (const auto& record : records) report.records.push_back(copyRecordFromJson(record));
  report.status = copyStatusFromJson(json::require(value, "status"));
  return report;
}

}  // namespace StorrowCore
