// Points in time and the two stored forms the system uses for them: seconds since
// 2001-01-01 00:00:00 UTC (the state files' JSON numbers) and ISO 8601 internet date-time
// texts in UTC without fractional seconds (the report set). Pure functions; any thread.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace StorrowCore {

// Nanoseconds since 1970 in 64 bits: the years 1677 to 2262. Every conversion into a Date
// keeps a point beyond that range at Date::min() or Date::max() (the distant past and future).
using Date = std::chrono::system_clock::time_point;

// Seconds between the Unix epoch and 2001-01-01 00:00:00 UTC.
inline constexpr std::int64_t kReferenceDateOffsetSeconds = 978307200;

double secondsSince2001(Date date);
Date dateFromSecondsSince2001(double seconds);

// A date from POSIX seconds and nanoseconds (a file's status time).
Date dateFromTimespec(std::int64_t seconds, std::int64_t nanoseconds);

// "2024-05-01T09:30:00Z": UTC, fractions dropped (rounded toward the past).
std::string iso8601(Date date);
// Reads "YYYY-MM-DDTHH:MM:SSZ", optionally with fractional seconds or a "+HH:MM"/"-HH:MM"
// offset; no value for anything else.
std::optional<Date> parseIso8601(std::string_view text);

}  // namespace StorrowCore
