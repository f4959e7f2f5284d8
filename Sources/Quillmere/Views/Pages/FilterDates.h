// The modification-date range of the workflow page between Qt's dates (what the date pickers
// give and show) and the stored dates (seconds since 2001), and the start of a day. Pure; any
// thread.
#pragma once

#include <QDateTime>

#include "StorrowCore/Date.h"

namespace Quillmere {

// Millisecond precision; an invalid QDateTime gives the reference date's zero.
StorrowCore::Date dateFromQt(const QDateTime& value);
// In local time.
QDateTime qtFromDate(StorrowCore::Date date);

// The first moment of the calendar day that `now` falls on, in the time zone `now` carries
// (local time for a local date): midnight, or the first moment after a daylight-saving gap
// that swallows midnight. Counting back from `now` by the hours shown on the clock would miss
// by the shift on a day whose clocks changed earlier that day.
QDateTime startOfDay(const QDateTime& now);

}  // namespace Quillmere
