// Dates as the pages show them: an ICU skeleton ("MMMdjmm" on queue rows, "yMMMdjmm" on
// history rows) turned into the locale's best pattern and formatted in a time zone. One
// formatter per skeleton, locale and zone is made on first use and kept for the life of the
// program. Any thread: the cache and every use of a formatter are serialised.
#pragma once

#include <QString>

#include <cstddef>
#include <string>

#include "StorrowCore/Date.h"

namespace Quillmere::SkeletonDateFormatter {

// The locale and time zone a date is shown in: an ICU locale ("zh_CN") and a time-zone
// identifier ("Asia/Shanghai").
struct DateContext {
  std::string locale;
  std::string timeZone;

  friend bool operator==(const DateContext&, const DateContext&) = default;
};

// The user's locale (QLocale's default, the system's unless the program set another) and the
// system's time zone. Finding the zone looks at the file system: a caller that formats many
// dates reads this once and formats each date in it.
DateContext currentDateContext();

// In the user's locale and the system's time zone, as currentDateContext() reads them now.
QString format(StorrowCore::Date date, const std::string& skeleton);

QString format(StorrowCore::Date date, const std::string& skeleton, const DateContext& context);

// In the given ICU locale ("zh_CN", "en_US") and time-zone identifier ("Asia/Shanghai").
QString format(StorrowCore::Date date, const std::string& skeleton, const std::string& locale,
               const std::string& timeZone);

// How many formatters the cache holds.
std::size_t cachedFormatterCount();

}  // namespace Quillmere::SkeletonDateFormatter
