/*
 * Converts between the clock's dates and JSON numbers, refusing what is no number and clamping the
 * rest.
 */
#include "Model/StoredDates.h"

#include <algorithm>
#include <cmath>

namespace Quillmere {
namespace {

// Whole seconds since 2001 inside the nanosecond clock's range, with room for the fraction.
constexpr double kEarliestSeconds = -9'000'000'000.0 - StorrowCore::kReferenceDateOffsetSeconds;
// A signed 64-bit count of nanoseconds reaches about 9.22 billion seconds either way, so 9 billion
// stays inside it.
constexpr double kLatestSeconds = 9'000'000'000.0 - StorrowCore::kReferenceDateOffsetSeconds;

}  // namespace

StorrowCore::Date distantPast() { return StorrowCore::dateFromSecondsSince2001(kEarliestSeconds); }

StorrowCore::Json storedDate(StorrowCore::Date date) { return StorrowCore::secondsSince2001(date); }

StorrowCore::Date readStoredDate(const StorrowCore::Json& value, const char* key) {
  if (!value.is_number()) throw StorrowCore::JsonDecodeError(std::string("expected a number: ") + key);
  double seconds = value.get<double>();
  // std::clamp would let a NaN through, since its comparisons are false.
  if (std::isnan(seconds)) throw StorrowCore::JsonDecodeError(std::string("expected a number: ") + key);
  return StorrowCore::dateFromSecondsSince2001(std::clamp(seconds, kEarliestSeconds, kLatestSeconds));
}

}  // namespace Quillmere
