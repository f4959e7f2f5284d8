// The JSON coding of the engine's records: keys are the field names, optional fields are
// written only when present (never as null), enumerations as their raw texts, dates as
// seconds since 2001, UUIDs in upper case, paths as percent-encoded file URLs.
// Decoding is strict (JsonCoding.h) and a failing nested record fails its container.
// Pure functions; any thread.
#pragma once

#include "StorrowCore/CopyConfiguration.h"
#include "StorrowCore/CopyTypes.h"
#include "StorrowCore/JsonCoding.h"
#include "StorrowCore/ScanTypes.h"

namespace StorrowCore {

Json toJson(VerificationMode mode);
Json toJson(ConflictPolicy policy);
Json toJson(MediaCategory category);
Json toJson(CopyAction action);
Json toJson(PublishingMethod method);
Json toJson(CopyStatus status);
Json toJson(const MediaFile& file);
Json toJson(const ScanResult& result);
Json toJson(const ScanOptions& options);
Json toJson(const CopyConfiguration& configuration);
Json toJson(const CopyRecord& record);
Json toJson(const CopyReport& report);

// Each throws JsonDecodeError.
VerificationMode verificationModeFromJson(const Json& value);
ConflictPolicy conflictPolicyFromJson(const Json& value);
MediaCategory mediaCategoryFromJson(const Json& value);
CopyAction copyActionFromJson(const Json& value);
PublishingMethod publishingMethodFromJson(const Json& value);
CopyStatus copyStatusFromJson(const Json& value);
MediaFile mediaFileFromJson(const Json& value);
ScanResult scanResultFromJson(const Json& value);
ScanOptions scanOptionsFromJson(const Json& value);
CopyConfiguration copyConfigurationFromJson(const Json& value);
CopyRecord copyRecordFromJson(const Json& value);
CopyReport copyReportFromJson(const Json& value);

}  // namespace StorrowCore
