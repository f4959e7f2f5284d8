// Dates in the model's state files: JSON numbers of seconds since 2001. The engine's clock
// counts nanoseconds in 64 bits (about 1678 to 2262), so numbers read from a file are clamped
// into that span before they become a Date; the "distant past" is its earliest whole second
// that survives a round trip. Pure functions; any thread.
#pragma once

#include "StorrowCore/Date.h"
#include "StorrowCore/JsonCoding.h"

namespace Quillmere {

// The date given to a record whose date is missing (and to files whose date cannot be read).
StorrowCore::Date distantPast();

// Seconds since 2001 as a JSON number.
StorrowCore::Json storedDate(StorrowCore::Date date);

// Reads a JSON number of seconds since 2001, clamped to the representable span.
// Throws StorrowCore::JsonDecodeError when the value is not a number.
StorrowCore::Date readStoredDate(const StorrowCore::Json& value, const char* key);

}  // namespace Quillmere
