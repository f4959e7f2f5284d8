// JSON coding of `ReportInput` and `ReportFileInput` as report.json stores them: keys are the
// field names, absent optional fields are left out (never null), dates are ISO 8601 texts in
// UTC without fractions. Decoding is strict: a missing or mistyped required key, or a date
// text that is not ISO 8601, fails the record and the record that holds it.
// Pure functions; any thread.
#pragma once

#include "Reports/ReportTypes.h"
#include "StorrowCore/JsonCoding.h"

namespace Quillmere {

StorrowCore::Json toJson(const ReportFileInput& row);
StorrowCore::Json toJson(const ReportInput& input);

// Each throws StorrowCore::JsonDecodeError.
ReportFileInput reportFileInputFromJson(const StorrowCore::Json& value);
ReportInput reportInputFromJson(const StorrowCore::Json& value);

}  // namespace Quillmere
