// The card check's cache: one small JSON file per card volume in the state folder's
// "CardCheckCache" folder, named by the volume's UUID, holding the digest of the report the
// card last matched and the card's signature at that time. Reading and writing fail silently:
// a missing or bad file simply means there is no cache. Any thread; a volume's file is only
// touched by the checks of that volume.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "StorrowCore/JsonCoding.h"

namespace Quillmere {

struct CardCheckCache {
  std::string reportDigest;     // SHA-256 of report.json's bytes (32 bytes)
  std::string sourceSignature;  // the card signature of the compared files (32 bytes)

  friend bool operator==(const CardCheckCache&, const CardCheckCache&) = default;
};

// {"reportDigest":"<Base64>","sourceSignature":"<Base64>"}, compact.
std::string encodeCardCheckCache(const CardCheckCache& cache);
// Both keys required, each standard Base64 with padding. Throws StorrowCore::JsonDecodeError.
CardCheckCache decodeCardCheckCache(std::string_view bytes);

// The cache file's name for a volume UUID: the UUID followed by ".json". A UUID comes from
// the disk, so only letters, digits, "-" and "_" (1 to 64 characters) make a name; any other
// UUID has no cache file.
std::optional<std::string> cardCheckCacheFileName(std::string_view volumeUUID);

// The record in the file; none when it is missing, unreadable, a link, too large or bad.
std::optional<CardCheckCache> readCardCheckCache(const std::filesystem::path& file);
// Creates the folder and replaces the file durably (temporary, fsync, rename, folder fsync);
// every failure is ignored.
void writeCardCheckCache(const std::filesystem::path& file, const CardCheckCache& cache);

}  // namespace Quillmere
