#include "Model/HistoryEntry.h"

#include <filesystem>

#include "Model/Identifiers.h"
#include "Model/ModelTexts.h"
#include "Model/StoredDates.h"
#include "StorrowCore/CopyJson.h"
#include "StorrowCore/FileUrl.h"

namespace Quillmere {

using StorrowCore::Json;
using StorrowCore::JsonDecodeError;
namespace json = StorrowCore::json;

Json toJson(const HistoryEntry& e) {
  Json out{{"id", e.id},           {"date", storedDate(e.date)}, {"source", e.source},
           {"targets", e.targets}, {"status", e.status},         {"detail", e.detail},
           {"count", e.count},     {"bytes", e.bytes},           {"namespace", e.namespace_}};
  if (e.reportPath) out["reportPath"] = *e.reportPath;
  if (e.configuration) out["configuration"] = StorrowCore::toJson(*e.configuration);
  if (e.sourceVolumeUUID) out["sourceVolumeUUID"] = *e.sourceVolumeUUID;
  return out;
}

HistoryEntry historyEntryFromJson(const Json& value) {
  json::requireObject(value, "HistoryEntry");
  auto present = [&](const char* key) { return json::has(value, key); };
  HistoryEntry e;
  // An identifier in any other form could name no report folder and no checksum line safely:
  // the entry keeps its place under a fresh one, as one without an identifier does.
  if (present("id")) e.id = json::requireString(value, "id");
  if (!isCanonicalIdentifier(e.id)) e.id = newIdentifier();
  e.date = present("date") ? readStoredDate(value.at("date"), "date") : distantPast();
  if (present("source")) e.source = json::requireString(value, "source");
  if (present("targets")) e.targets = json::asStringArray(value.at("targets"), "targets");
  e.status = present("status") ? json::requireString(value, "status") : ModelTexts::statusUnknown;
  if (present("detail")) e.detail = json::requireString(value, "detail");
  if (present("count")) e.count = json::requireInt64(value, "count");
  if (present("bytes")) e.bytes = json::requireInt64(value, "bytes");
  e.reportPath = json::optionalString(value, "reportPath");
  // The fallback is read after the source, from the value just read.
  e.namespace_ = present("namespace") ? json::requireString(value, "namespace")
                                      : StorrowCore::withoutTrailingSlash(e.source).filename().string();
  if (present("configuration")) e.configuration = StorrowCore::copyConfigurationFromJson(value.at("configuration"));
  e.sourceVolumeUUID = json::optionalString(value, "sourceVolumeUUID");
  return e;
}

Json historyToJson(const std::vector<HistoryEntry>& entries) {
  Json out = Json::array();
  for (const auto& entry : entries) out.push_back(toJson(entry));
  return out;
}

std::vector<HistoryEntry> historyFromJson(const Json& value) {
  if (!value.is_array()) throw JsonDecodeError("expected an array: history");
  std::vector<HistoryEntry> out;
  // With room for the jobs of a few days on top: a long list is not moved to new memory when
  // the next job's entry is added.
  out.reserve(value.size() + 64);
  for (std::size_t position = 0; position < value.size(); ++position) {
    const Json& item = value[position];
    out.push_back(historyEntryFromJson(item));
    // An entry read without an identifier of its own gets one made from its place and its text,
    // so that every reader of one file (the model, the state writer's copy) gives it the same.
    const bool own = item.contains("id") && item.at("id").is_string() &&
                     isCanonicalIdentifier(item.at("id").get_ref<const std::string&>());
    if (!own)
      out.back().id =
          identifierFrom(std::to_string(position) + '\n' + item.dump(-1, ' ', false, Json::error_handler_t::replace));
  }
  return out;
}

}  // namespace Quillmere
