// The card signature: one SHA-256 over every compared file's relative path, size and
// modification time and over three 4 KiB samples of its content (all of a file of at most
// 12 KiB), so that an unchanged card is recognised without re-hashing it. Reads only the
// card's files; any thread, several at once.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "StorrowCore/Date.h"
#include "StorrowCore/ScanTypes.h"

namespace Quillmere {

// Files and dates are walked in step; the walk ends with the shorter list. Returns the
// 32-byte digest (the SHA-256 of nothing for no files).
// Throws StorrowError::changed(file) when a file has no date, when fewer bytes than expected
// come back, or when its size or modification time no longer matches; StorrowError::io
// ("path：system text") when a file cannot be opened or read. Nothing is written.
std::string cardSignature(const std::filesystem::path& root, const std::vector<StorrowCore::MediaFile>& files,
                          const std::vector<std::optional<StorrowCore::Date>>& modificationDates);

// A modification time as the signature writes it: seconds since 2001 as the shortest decimal
// that reads back to the same double, with at least one digit after the point ("736000000.0").
std::string signatureTimeText(StorrowCore::Date date);

}  // namespace Quillmere
