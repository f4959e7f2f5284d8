// One job of the history ("history.json", newest first). The reader is tolerant: every key is
// optional and a missing one gets its fallback (an identifier that is not an identifier's
// canonical text counts as missing), but a present key of the wrong type fails the entry (and
// with it the whole file). Plain value; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "StorrowCore/CopyConfiguration.h"
#include "StorrowCore/Date.h"
#include "StorrowCore/JsonCoding.h"

namespace Quillmere {

struct HistoryEntry {
  std::string id;  // the job's history identifier, also its report folder's name
  StorrowCore::Date date;
  std::string source;
  std::vector<std::string> targets;
  std::string status;
  std::string detail;
  std::int64_t count = 0;
  std::int64_t bytes = 0;
  std::optional<std::string> reportPath;
  std::string namespace_;  // JSON key "namespace"
  std::optional<StorrowCore::CopyConfiguration> configuration;
  std::optional<std::string> sourceVolumeUUID;

  friend bool operator==(const HistoryEntry&, const HistoryEntry&) = default;
};

StorrowCore::Json toJson(const HistoryEntry& entry);
// Throws StorrowCore::JsonDecodeError.
HistoryEntry historyEntryFromJson(const StorrowCore::Json& value);

StorrowCore::Json historyToJson(const std::vector<HistoryEntry>& entries);
// The whole file: one failing entry fails the list. Throws StorrowCore::JsonDecodeError.
std::vector<HistoryEntry> historyFromJson(const StorrowCore::Json& value);
// The file's bytes, decoded as historyFromJson(json::parse(bytes)) decodes them (the same
// entries, the same failures), one entry's document at a time and a long list on a few
// threads at once.
std::vector<HistoryEntry> historyFromText(std::string_view bytes);

}  // namespace Quillmere
