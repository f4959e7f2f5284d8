/*
 * Pins the JSON form of configurations, records, scan results and reports by decoding stored text,
 * encoding it again and comparing both the values and the exact JSON. Absent optional fields must
 * leave no key behind, while present but empty ones must survive. The failure tests mostly take a
 * valid document, change one place through a JSON pointer and expect JsonDecodeError, so one bad
 * field rejects the whole value. A report nests a configuration and records, so sampleReport() is
 * built from the same stored texts and broken parts are tested inside it again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>

#include "StorrowCore/CopyJson.h"

using namespace StorrowCore;

namespace {

// A configuration as the application stores it when no optional field is set.
const char* kMinimalConfiguration = R"({
  "source": "file:///media/CARD%20A",
  "destinations": ["file:///backup/one/", "file:///backup/%E5%A4%87%E4%BB%BD/"],
  "relativeFolder": "2024.05.01/CARD A",
  "mediaOnly": false, "keepParents": true, "categorize": true, "verify": "sha256"
})";

// Every optional field present, with the JSON the configuration must encode to.
const char* kFullConfiguration = R"({
  "source": "file:///media/CARD%20A",
  "destinations": ["file:///backup/one/"],
  "relativeFolder": "2024.05.01/Wedding",
  "mediaOnly": true, "keepParents": false, "categorize": true, "verify": "xxh64",
  "conflictPolicy": "skip",
  "filter": {"modifiedAfter": 736214400.25, "modifiedBefore": -12.5, "categories": ["RAW", "视频"],
             "extensions": ["mp4", ""], "excludeVideoProxies": false},
  "directoryTemplate": "{date}/{project}",
  "filenameTemplate": "{original}_{sequence}",
  "templateValues": {"project": "婚礼", "camera": ""},
  "backupFromPrimary": true,
  "compactTimelapseFolders": false
})";

// Collects the top-level keys only; keys inside nested objects are not looked at. As a set, the
// result compares without regard to the order of encoding.
std::set<std::string> keysOf(const Json& object) {
  std::set<std::string> keys;
  for (auto it = object.begin(); it != object.end(); ++it) keys.insert(it.key());
  return keys;
}

// Searches the value and, through recursion, all arrays and objects inside it. An empty array or
// object holds no null.
bool holdsNull(const Json& value) {
  if (value.is_null()) return true;
  if (value.is_structured()) {
    for (const auto& item : value) {
      if (holdsNull(item)) return true;
    }
  }
  return false;
}

// Encoded to text and read back, as the state files do.
CopyConfiguration throughText(const CopyConfiguration& configuration) {
  // Going through dump() and parse() catches what a comparison of in-memory JSON would miss, such
  // as a number or an escape that changes when it is written as text.
  return copyConfigurationFromJson(json::parse(toJson(configuration).dump()));
}

TEST(CopyConfigurationJson, StoredConfigurationWithoutOptionalKeysDecodes) {
  CopyConfiguration c = copyConfigurationFromJson(json::parse(kMinimalConfiguration));
  EXPECT_EQ(c.source, "/media/CARD A");
  // The stored URLs end in a slash and carry percent escapes; the paths have neither.
  // %E5%A4%87%E4%BB%BD is the UTF-8 form of 备份.
  EXPECT_EQ(c.destinations, (std::vector<std::filesystem::path>{"/backup/one", "/backup/备份"}));
  EXPECT_EQ(c.relativeFolder, "2024.05.01/CARD A");
  EXPECT_FALSE(c.mediaOnly);
  EXPECT_TRUE(c.keepParents);
  EXPECT_TRUE(c.categorize);
  EXPECT_EQ(c.verify, VerificationMode::sha256);
  EXPECT_EQ(c.conflictPolicy, std::nullopt);
  EXPECT_EQ(c.filter, std::nullopt);
  EXPECT_EQ(c.directoryTemplate, std::nullopt);
  EXPECT_EQ(c.filenameTemplate, std::nullopt);
  EXPECT_EQ(c.templateValues, std::nullopt);
  EXPECT_EQ(c.backupFromPrimary, std::nullopt);
  EXPECT_EQ(c.compactTimelapseFolders, std::nullopt);
  // The field itself stays absent, so encoding does not write it; the default comes from the
  // accessor alone.
  EXPECT_EQ(c.effectiveConflictPolicy(), ConflictPolicy::keepBoth);
}

TEST(CopyConfigurationJson, EncodesOnlyTheRequiredKeysWhenNothingOptionalIsSet) {
  CopyConfiguration c = copyConfigurationFromJson(json::parse(kMinimalConfiguration));
  Json encoded = toJson(c);
  EXPECT_EQ(keysOf(encoded), (std::set<std::string>{"source", "destinations", "relativeFolder", "mediaOnly",
                                                    "keepParents", "categorize", "verify"}));
  EXPECT_FALSE(holdsNull(encoded));
  // Equality with the stored text also fixes the URL form: the source has no trailing slash, and
  // the destinations get theirs back.
  EXPECT_EQ(encoded, json::parse(kMinimalConfiguration));
  EXPECT_EQ(throughText(c), c);
}

TEST(CopyConfigurationJson, FullConfigurationEncodesToItsStoredForm) {
  CopyConfiguration c = copyConfigurationFromJson(json::parse(kFullConfiguration));
  ASSERT_TRUE(c.filter.has_value());
  EXPECT_EQ(c.filter->categories, (std::vector<MediaCategory>{MediaCategory::raw, MediaCategory::video}));
  // Dates are stored as seconds from the start of 2001, so a negative number lies before it: -12.5
  // is twelve and a half seconds earlier.
  EXPECT_EQ(c.filter->modifiedBefore, dateFromSecondsSince2001(-12.5));
  EXPECT_EQ(c.templateValues, (std::map<std::string, std::string>{{"project", "婚礼"}, {"camera", ""}}));
  EXPECT_EQ(toJson(c), json::parse(kFullConfiguration));
  EXPECT_EQ(throughText(c), c);
}

TEST(CopyConfigurationJson, ValuesMadeInMemoryRoundTrip) {
  CopyConfiguration c;
  // The special characters here would end or distort a URL path if written as they are: space, %,
  // #, ? and a line break become %20, %25, %23, %3F and %0A.
  c.source = "/media/100% #1?\n";
  c.destinations = {"/backup/a", "/"};
  c.relativeFolder = "";
  c.verify = VerificationMode::blake3;
  c.conflictPolicy = ConflictPolicy::overwrite;
  c.filter.emplace();
  c.filter->categories = std::vector<MediaCategory>{};
  c.filter->extensions = std::vector<std::string>{};
  c.templateValues = std::map<std::string, std::string>{};
  // false also counts as set. Dropping it on encoding would read back as nullopt and break the
  // equality below.
  c.backupFromPrimary = false;
  EXPECT_EQ(throughText(c), c);
  Json encoded = toJson(c);
  EXPECT_EQ(encoded["source"], "file:///media/100%25%20%231%3F%0A");
  EXPECT_EQ(encoded["destinations"], Json::array({"file:///backup/a/", "file:///"}));
  // Present but empty is not absent.
  EXPECT_EQ(encoded["filter"], Json::parse(R"({"categories": [], "extensions": []})"));
  EXPECT_EQ(encoded["templateValues"], Json::object());
}

TEST(CopyConfigurationJson, NullReadsAsAbsentForOptionalKeys) {
  for (const char* key : {"conflictPolicy", "filter", "directoryTemplate", "filenameTemplate", "templateValues",
                          "backupFromPrimary", "compactTimelapseFolders"}) {
    Json stored = json::parse(kFullConfiguration);
    // Null is accepted on reading but not kept: the field decodes as absent, and encoding leaves
    // the key out.
    stored[key] = nullptr;
    CopyConfiguration c = copyConfigurationFromJson(stored);
    Json encoded = toJson(c);
    EXPECT_FALSE(encoded.contains(key)) << key;
    EXPECT_FALSE(holdsNull(encoded)) << key;
  }
  for (const char* key : {"modifiedAfter", "modifiedBefore", "categories", "extensions", "excludeVideoProxies"}) {
    Json stored = json::parse(kFullConfiguration);
    stored["filter"][key] = nullptr;
    CopyConfiguration c = copyConfigurationFromJson(stored);
    // A null inside the filter clears one field; the filter itself stays present.
    ASSERT_TRUE(c.filter.has_value()) << key;
    EXPECT_FALSE(toJson(*c.filter).contains(key)) << key;
  }
}

TEST(CopyConfigurationJson, UnknownKeysAreIgnored) {
  Json stored = json::parse(kFullConfiguration);
  stored["futureField"] = Json::array({1, 2});
  stored["filter"]["minimumSize"] = 5;
  EXPECT_EQ(copyConfigurationFromJson(stored), copyConfigurationFromJson(json::parse(kFullConfiguration)));
}

// Describes one change to a valid document. An empty value and Json(nullptr) differ: the first
// removes the key, the second stores null, and for a required field both must fail.
struct Breakage {
  const char* name;
  const char* pointer;        // where the stored configuration is changed
  std::optional<Json> value;  // the new value; none removes the key
};

TEST(CopyConfigurationJson, BrokenRecordsFailWhole) {
  // The cases change one place each in the full configuration. Several guard against lenient
  // conversion: 0 or 1 is no bool, "true" is a text, and enum names match by exact letter case, so
  // "Raw" and "SHA256" fail.
  const Breakage cases[] = {
      {"verify missing", "/verify", std::nullopt},
      {"verify null", "/verify", Json(nullptr)},
      {"verify upper case", "/verify", Json("SHA256")},
      {"verify not a mode", "/verify", Json("crc32")},
      {"verify a number", "/verify", Json(0)},
      {"source missing", "/source", std::nullopt},
      {"source null", "/source", Json(nullptr)},
      {"source not a URL", "/source", Json("/media/CARD")},
      {"source of another scheme", "/source", Json("http://media/CARD")},
      {"destinations not an array", "/destinations", Json("file:///backup/")},
      {"destination not a text", "/destinations/0", Json(7)},
      {"destination not a URL", "/destinations/0", Json("backup")},
      {"relativeFolder a number", "/relativeFolder", Json(5)},
      {"mediaOnly a string", "/mediaOnly", Json("true")},
      {"mediaOnly a number", "/mediaOnly", Json(1)},
      {"keepParents missing", "/keepParents", std::nullopt},
      {"categorize null", "/categorize", Json(nullptr)},
      {"conflictPolicy unknown", "/conflictPolicy", Json("KeepBoth")},
      {"filter not an object", "/filter", Json(5)},
      {"filter category in another case", "/filter/categories/0", Json("Raw")},
      {"filter categories not an array", "/filter/categories", Json("RAW")},
      {"filter date a string", "/filter/modifiedAfter", Json("2024-05-01")},
      {"filter extension a number", "/filter/extensions/0", Json(4)},
      {"filter flag a number", "/filter/excludeVideoProxies", Json(0)},
      {"template a number", "/directoryTemplate", Json(1)},
      {"template values not texts", "/templateValues/project", Json(1)},
      {"template values an array", "/templateValues", Json::array({"a"})},
      {"backupFromPrimary a string", "/backupFromPrimary", Json("yes")},
  };
  for (const auto& c : cases) {
    Json stored = json::parse(kFullConfiguration);
    Json::json_pointer pointer(c.pointer);
    if (c.value) {
      stored[pointer] = *c.value;
    } else {
      // For /verify the parent is the document itself and back() is "verify". Erasing has to go
      // through the parent, since a value cannot remove itself.
      stored[pointer.parent_pointer()].erase(pointer.back());
    }
    EXPECT_THROW(copyConfigurationFromJson(stored), JsonDecodeError) << c.name;
  }
  EXPECT_THROW(copyConfigurationFromJson(Json::array()), JsonDecodeError);
}

const char* kFullRecord = R"({
  "source": "/media/CARD/DCIM/A001.MOV", "destination": "/backup/2024.05.01/A001.MOV", "bytes": 8589934592,
  "action": "copied", "verification": "md5", "sha256": "ab", "publishingMethod": "atomic-exclusive-rename",
  "checksum": "cd", "checksumAlgorithm": "md5", "readSource": "/primary/A001.MOV"
})";

TEST(CopyRecordJson, RoundTripsAndLeavesAbsentFieldsOut) {
  CopyRecord full = copyRecordFromJson(json::parse(kFullRecord));
  // 8589934592 is 2^33, which a 32-bit field could not hold.
  EXPECT_EQ(full.bytes, 8589934592);
  EXPECT_EQ(full.checksumAlgorithm, VerificationMode::md5);
  EXPECT_EQ(toJson(full), json::parse(kFullRecord));

  CopyRecord minimal;
  minimal.source = "/media/a";
  minimal.destination = "/backup/a";
  minimal.bytes = 0;
  minimal.action = CopyAction::skippedConflict;
  minimal.verification = VerificationMode::quick;
  Json encoded = toJson(minimal);
  EXPECT_EQ(keysOf(encoded), (std::set<std::string>{"source", "destination", "bytes", "action", "verification"}));
  EXPECT_EQ(copyRecordFromJson(json::parse(encoded.dump())), minimal);
}

TEST(CopyRecordJson, BrokenRecordsFail) {
  // 9223372036854775808 is one more than the largest signed 64-bit value. It is still a valid
  // unsigned JSON number, so the decoder has to check the range instead of just converting.
  const Breakage cases[] = {
      {"bytes with a fraction", "/bytes", Json(1.5)},
      {"bytes a string", "/bytes", Json("5")},
      {"bytes beyond 64 bits", "/bytes", Json(std::uint64_t{9223372036854775808u})},
      {"action missing", "/action", std::nullopt},
      {"action in another case", "/action", Json("Copied")},
      {"action unknown", "/action", Json("skipped_conflict")},
      {"publishingMethod unknown", "/publishingMethod", Json("rename")},
      {"publishingMethod a number", "/publishingMethod", Json(1)},
      {"verification unknown", "/verification", Json("SHA-256")},
      {"checksumAlgorithm unknown", "/checksumAlgorithm", Json("crc32")},
      {"sha256 a number", "/sha256", Json(1)},
  };
  for (const auto& c : cases) {
    Json stored = json::parse(kFullRecord);
    Json::json_pointer pointer(c.pointer);
    if (c.value) {
      stored[pointer] = *c.value;
    } else {
      stored[pointer.parent_pointer()].erase(pointer.back());
    }
    EXPECT_THROW(copyRecordFromJson(stored), JsonDecodeError) << c.name;
  }
  Json nulls = json::parse(kFullRecord);
  for (const char* key : {"sha256", "publishingMethod", "checksum", "checksumAlgorithm", "readSource"})
    nulls[key] = nullptr;
  EXPECT_FALSE(holdsNull(toJson(copyRecordFromJson(nulls))));
}

TEST(ScanResultJson, RoundTripsAndAFailingFileFailsTheScan) {
  ScanResult result{{{"DCIM/A.ARW", 5'000'000'000, MediaCategory::raw}, {"婚礼.mov", 0, MediaCategory::video}}};
  Json encoded = toJson(result);
  EXPECT_EQ(encoded, Json::parse(R"({"files": [{"relativePath": "DCIM/A.ARW", "size": 5000000000, "category": "RAW"},
                                               {"relativePath": "婚礼.mov", "size": 0, "category": "视频"}]})"));
  EXPECT_EQ(scanResultFromJson(json::parse(encoded.dump())), result);

  for (const char* broken :
       {R"({"relativePath": "a", "size": 1.5, "category": "RAW"})",
        R"({"relativePath": "a", "size": 1, "category": "raw"})", R"({"relativePath": "a", "size": 1})",
        R"({"relativePath": null, "size": 1, "category": "RAW"})"}) {
    Json stored = encoded;
    // The two files before it are valid, yet the one appended entry must reject the list as a
    // whole instead of being skipped.
    stored["files"].push_back(json::parse(broken));
    EXPECT_THROW(scanResultFromJson(stored), JsonDecodeError) << broken;
  }
  EXPECT_THROW(scanResultFromJson(Json::object()), JsonDecodeError);
}

// Returns the same report on each call, so tests can change the encoded copy freely. The fractions
// .5 and .25 are exact in binary floating point and bring no rounding error of their own into the
// date comparisons.
CopyReport sampleReport() {
  CopyReport report;
  report.id = "1F0C7A52-6B1E-4E0E-9C58-3D4A0B2B9F11";
  report.startedAt = dateFromSecondsSince2001(736214400.5);
  report.finishedAt = dateFromSecondsSince2001(736214460.25);
  report.configuration = copyConfigurationFromJson(json::parse(kFullConfiguration));
  report.records = {copyRecordFromJson(json::parse(kFullRecord))};
  return report;
}

TEST(CopyReportJson, RoundTrips) {
  CopyReport report = sampleReport();
  Json encoded = toJson(report);
  EXPECT_EQ(keysOf(encoded),
            (std::set<std::string>{"id", "startedAt", "finishedAt", "configuration", "records", "status"}));
  EXPECT_EQ(encoded["startedAt"], Json(736214400.5));
  // sampleReport() sets no status, yet encoding writes one, and decoding then accepts neither a
  // missing status nor another letter case.
  EXPECT_EQ(encoded["status"], "completed");
  EXPECT_EQ(copyReportFromJson(json::parse(encoded.dump())), report);
}

TEST(CopyReportJson, BrokenReportsFail) {
  // The first three cases break a nested part, to show that an error inside the configuration, its
  // filter or a record is not swallowed by the report.
  const Breakage cases[] = {
      {"nested configuration broken", "/configuration/verify", Json("fast")},
      {"nested filter broken", "/configuration/filter/categories/0", Json("jpg")},
      {"nested record broken", "/records/0/bytes", Json(0.5)},
      {"date a string", "/startedAt", Json("2024-05-01T00:00:00Z")},
      {"status missing", "/status", std::nullopt},
      {"status not completed", "/status", Json("failed")},
      {"status in another case", "/status", Json("Completed")},
      {"id not a UUID", "/id", Json("report-1")},
      {"id a number", "/id", Json(1)},
  };
  for (const auto& c : cases) {
    Json stored = toJson(sampleReport());
    Json::json_pointer pointer(c.pointer);
    if (c.value) {
      stored[pointer] = *c.value;
    } else {
      stored[pointer.parent_pointer()].erase(pointer.back());
    }
    EXPECT_THROW(copyReportFromJson(stored), JsonDecodeError) << c.name;
  }
}

TEST(CopyReportJson, IdIsWrittenInUpperCase) {
  Json stored = toJson(sampleReport());
  // Lower case is accepted on input and normalised, so the same id has one written form.
  stored["id"] = "1f0c7a52-6b1e-4e0e-9c58-3d4a0b2b9f11";
  EXPECT_EQ(toJson(copyReportFromJson(stored))["id"], "1F0C7A52-6B1E-4E0E-9C58-3D4A0B2B9F11");
}

TEST(JsonCoding, IntegersAndSyntax) {
  // max and min are the ends of the signed 64-bit range and over is one past the top, so the
  // limits themselves must pass and the next value must fail.
  Json object = json::parse(R"({"max": 9223372036854775807, "min": -9223372036854775808, "over": 9223372036854775808,
                               "flag": true})");
  EXPECT_EQ(json::requireInt64(object, "max"), INT64_MAX);
  EXPECT_EQ(json::requireInt64(object, "min"), INT64_MIN);
  EXPECT_THROW(json::requireInt64(object, "over"), JsonDecodeError);
  // Bool and integer are kept apart in both directions: true is not 1, and a number is not a flag.
  EXPECT_THROW(json::requireInt64(object, "flag"), JsonDecodeError);
  EXPECT_THROW(json::requireBool(object, "max"), JsonDecodeError);
  // A missing key is no error for the optional reader, whereas the required one throws.
  EXPECT_EQ(json::optionalBool(object, "missing"), std::nullopt);
  EXPECT_THROW(json::requireBool(object, "missing"), JsonDecodeError);
  // A trailing comma is not valid JSON. Syntax errors have to arrive as JsonDecodeError, the same
  // type that a wrong field gives.
  EXPECT_THROW(json::parse(R"({"verify": "sha256",})"), JsonDecodeError);
  EXPECT_THROW(json::parse(""), JsonDecodeError);
}

}  // namespace
