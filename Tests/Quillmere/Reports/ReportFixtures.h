// Fixed report inputs for the report tests: four jobs (completed SHA-256, failed MD5, quick,
// completed dual-disk XXH64) with fixed dates and identifiers, and builders for single rows.
// Test code; one thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Reports/ReportTypes.h"

namespace ReportTests {

// A date from an ISO 8601 text; the test fails loudly on a bad literal.
StorrowCore::Date utc(const std::string& text);

// A hash text of `length` hexadecimal digits made from `seed` (deterministic).
std::string fakeHash(std::size_t length, unsigned seed);

Quillmere::ReportFileInput row(std::string source, std::string destination, std::int64_t bytes, std::string action,
                               std::string algorithm, std::optional<std::string> hash,
                               std::optional<std::string> readSource = std::nullopt);

// Two files to two destinations, three copied and one skipped, all SHA-256; 4 planned copies.
Quillmere::ReportInput completedJob();
// One destination, MD5; a copied row, a conflict, a copied row whose path holds a quote, a
// backslash and a line feed; 6 planned copies; the engine's "changed" error.
Quillmere::ReportInput failedJob();
// Quick mode: copies without content hash and one identical file skipped after a SHA-256
// comparison; no planned count, no relative folder, whole folder, not categorised.
Quillmere::ReportInput quickJob();
// Dual-disk XXH64: two files to the primary disk, then backups read from the primary copies.
Quillmere::ReportInput dualJob();

}  // namespace ReportTests
