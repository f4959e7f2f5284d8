/*
 * Turns a report job and its rows into JSON and back. Writing sends each row through rowJson(),
 * whether it comes as a ReportFileInput or as a view out of the records. Reading fills a fresh
 * struct field by field, so a failure throws before the caller gets anything. The keys are spelled
 * out on both sides, so a key renamed in one direction must be renamed in the other.
 */
#include "Reports/ReportJson.h"

namespace Quillmere {

using StorrowCore::Json;
using StorrowCore::JsonDecodeError;
namespace json = StorrowCore::json;

namespace {

// parseIso8601() gives no value for text it cannot read; the exception then names the key, which
// tells a bad startedAt from a bad finishedAt.
StorrowCore::Date requireIsoDate(const Json& object, const char* key) {
  auto date = StorrowCore::parseIso8601(json::requireString(object, key));
  if (!date) throw JsonDecodeError(std::string("expected an ISO 8601 date: ") + key);
  return *date;
}

Json rowJson(const ReportRowView& row) {
  Json out = Json::object();
  out["source"] = row.source;
  out["destination"] = row.destination;
  out["bytes"] = row.bytes;
  out["action"] = row.action;
  out["algorithm"] = row.algorithm;
  // An absent optional leaves its key out instead of writing a null.
  if (row.computedHash) out["computedHash"] = *row.computedHash;
  if (row.readSource) out["readSource"] = *row.readSource;
  return out;
}

}  // namespace

// The temporary view borrows the strings of the row, which outlives the call.
Json toJson(const ReportFileInput& row) { return rowJson(ReportRowView(row)); }

Json toJson(const ReportInput& input) {
  Json records = Json::array();
  // The input is const, so the loop reads the rows as views; a mutable loop would first turn the
  // whole container into owned rows.
  for (const auto& row : input.records) records.push_back(rowJson(row));
  Json out = Json::object();
  out["id"] = input.id;
  out["startedAt"] = StorrowCore::iso8601(input.startedAt);
  out["finishedAt"] = StorrowCore::iso8601(input.finishedAt);
  out["source"] = input.source;
  out["destinations"] = input.destinations;
  out["relativeFolder"] = input.relativeFolder;
  out["mediaOnly"] = input.mediaOnly;
  out["categorize"] = input.categorize;
  out["verification"] = input.verification;
  out["records"] = std::move(records);
  out["status"] = input.status;
  if (input.error) out["error"] = *input.error;
  if (input.expectedFileCopies) out["expectedFileCopies"] = *input.expectedFileCopies;
  return out;
}

ReportFileInput reportFileInputFromJson(const Json& value) {
  json::requireObject(value, "ReportFileInput");
  ReportFileInput row;
  row.source = json::requireString(value, "source");
  row.destination = json::requireString(value, "destination");
  row.bytes = json::requireInt64(value, "bytes");
  row.action = json::requireString(value, "action");
  row.algorithm = json::requireString(value, "algorithm");
  row.computedHash = json::optionalString(value, "computedHash");
  row.readSource = json::optionalString(value, "readSource");
  return row;
}

ReportInput reportInputFromJson(const Json& value) {
  json::requireObject(value, "ReportInput");
  ReportInput input;
  input.id = json::requireString(value, "id");
  input.startedAt = requireIsoDate(value, "startedAt");
  input.finishedAt = requireIsoDate(value, "finishedAt");
  input.source = json::requireString(value, "source");
  input.destinations = json::asStringArray(json::require(value, "destinations"), "destinations");
  input.relativeFolder = json::requireString(value, "relativeFolder");
  input.mediaOnly = json::requireBool(value, "mediaOnly");
  input.categorize = json::requireBool(value, "categorize");
  input.verification = json::requireString(value, "verification");
  const Json& records = json::require(value, "records");
  // Tested before the loop, so that a value of another type is refused by name and not walked as
  // if it held rows.
  if (!records.is_array()) throw JsonDecodeError("expected an array: records");
  for (const auto& row : records) input.records.push_back(reportFileInputFromJson(row));
  input.status = json::requireString(value, "status");
  input.error = json::optionalString(value, "error");
  input.expectedFileCopies = json::optionalInt64(value, "expectedFileCopies");
  return input;
}

}  // namespace Quillmere
