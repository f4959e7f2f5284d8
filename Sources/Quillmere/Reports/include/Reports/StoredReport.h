// Reading a stored report.json back (its path comes from history.json) without holding the
// file or its whole JSON tree in memory: the file is parsed piece by piece and the rows of
// "report.records" are handed out one at a time as they are read, so a job of millions of
// rows is read in the memory of one row plus what the caller keeps of each.
// Any thread; nothing is shared between calls.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include "Reports/ReportTypes.h"
#include "StorrowCore/JsonCoding.h"

namespace Quillmere {

// Far above any report the writer makes (about 430 bytes a row: some ten million rows); only
// a file that is not a report is refused for its size.
inline constexpr std::uint64_t kMaxStoredReportBytes = 4ull * 1024 * 1024 * 1024;

// Reads the report.json at `path`: calls `onRow` with every element of the array
// "records" of the top-level member "report", in file order, and returns the document
// itself with that array left empty. `onBytes`, when given, sees every byte of the file in
// order (for a digest of what was read). No value when the file cannot be opened or read, is
// not a regular file (links are not followed), holds more than kMaxStoredReportBytes, is not
// one JSON value, repeats a key in an object, or when `onRow` throws. Never throws.
std::optional<StorrowCore::Json> streamStoredReport(const std::filesystem::path& path,
                                                    const std::function<void(const StorrowCore::Json& row)>& onRow,
                                                    const std::function<void(std::string_view bytes)>& onBytes = {},
                                                    std::uint64_t maxBytes = kMaxStoredReportBytes) noexcept;

// What the card check reads of a stored report: "report" decoded as a ReportInput (strictly,
// every row included) and "completedScopeVerified".
struct StoredReport {
  ReportInput report;
  bool completedScopeVerified = false;
};

// No value when the file cannot be read (as above) or does not decode. Never throws.
std::optional<StoredReport> readStoredReport(const std::filesystem::path& path,
                                             const std::function<void(std::string_view bytes)>& onBytes = {}) noexcept;

}  // namespace Quillmere
