#include "Model/HistoryEntry.h"

#include <filesystem>
#include <functional>
#include <unordered_map>

#include "Model/Identifiers.h"
#include "Model/ModelTexts.h"
#include "Model/SplitWork.h"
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

namespace {

// Room for the jobs of a few days on top of a decoded history: a long list is not moved to new
// memory when the next job's entry is added.
constexpr std::size_t kRoomOnTop = 64;

using ConfigurationReader = std::function<StorrowCore::CopyConfiguration(const Json& value)>;

HistoryEntry entryFromJson(const Json& value, const ConfigurationReader& readConfiguration) {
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
  if (present("configuration"))
    e.configuration = readConfiguration ? readConfiguration(value.at("configuration"))
                                        : StorrowCore::copyConfigurationFromJson(value.at("configuration"));
  e.sourceVolumeUUID = json::optionalString(value, "sourceVolumeUUID");
  return e;
}

// The entry at `position` of the file.
HistoryEntry entryAt(const Json& item, std::size_t position, const ConfigurationReader& readConfiguration = {}) {
  HistoryEntry entry = entryFromJson(item, readConfiguration);
  // An entry read without an identifier of its own gets one made from its place and its text,
  // so that every reader of one file (the model, the state writer's copy) gives it the same.
  const bool own = item.contains("id") && item.at("id").is_string() &&
                   isCanonicalIdentifier(item.at("id").get_ref<const std::string&>());
  if (!own)
    entry.id =
        identifierFrom(std::to_string(position) + '\n' + item.dump(-1, ' ', false, Json::error_handler_t::replace));
  return entry;
}

// The file's entries [begin, end), each parsed from its own text so that only one entry's
// document is held at a time. A configuration is decoded once per distinct text: the entries
// of a crew's jobs share a few, and equal texts decode to equal values.
void decodeElements(const std::vector<std::string_view>& elements, std::size_t begin, std::size_t end,
                    std::vector<HistoryEntry>& out) {
  std::unordered_map<std::string_view, StorrowCore::CopyConfiguration> decoded;
  std::optional<std::string_view> configurationText;
  ConfigurationReader readConfiguration = [&](const Json& value) {
    if (!configurationText) return StorrowCore::copyConfigurationFromJson(value);
    auto known = decoded.find(*configurationText);
    if (known != decoded.end()) return known->second;
    return decoded.emplace(*configurationText, StorrowCore::copyConfigurationFromJson(value)).first->second;
  };
  for (std::size_t position = begin; position < end; ++position) {
    Json item = json::parse(elements[position]);
    configurationText = item.is_object() ? json::memberText(elements[position], "configuration") : std::nullopt;
    out[position] = entryAt(item, position, readConfiguration);
  }
}

// Entries one thread decodes at least: fewer are not worth a thread's start.
constexpr std::size_t kEntriesPerThread = 256;

}  // namespace

HistoryEntry historyEntryFromJson(const Json& value) { return entryFromJson(value, {}); }

Json historyToJson(const std::vector<HistoryEntry>& entries) {
  Json out = Json::array();
  for (const auto& entry : entries) out.push_back(toJson(entry));
  return out;
}

std::vector<HistoryEntry> historyFromJson(const Json& value) {
  if (!value.is_array()) throw JsonDecodeError("expected an array: history");
  std::vector<HistoryEntry> out;
  out.reserve(value.size() + kRoomOnTop);
  for (std::size_t position = 0; position < value.size(); ++position) out.push_back(entryAt(value[position], position));
  return out;
}

std::vector<HistoryEntry> historyFromText(std::string_view bytes) {
  if (auto elements = json::arrayElementTexts(bytes)) {
    std::vector<HistoryEntry> out;
    out.reserve(elements->size() + kRoomOnTop);
    out.resize(elements->size());
    try {
      splitWork(elements->size(), kEntriesPerThread,
                [&](std::size_t begin, std::size_t end) { decodeElements(*elements, begin, end, out); });
      return out;
    } catch (const std::exception&) {
    }
  }
  // Whatever fails fails as the whole document's decode does.
  return historyFromJson(json::parse(bytes));
}

}  // namespace Quillmere
