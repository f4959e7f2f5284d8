/*
 * Converts through milliseconds since 1970 in both directions and finds a day's start by the kind
 * of time the value carries.
 */
#include "Views/Pages/FilterDates.h"

#include <QTimeZone>

#include <chrono>

namespace Quillmere {

StorrowCore::Date dateFromQt(const QDateTime& value) {
  if (!value.isValid()) return StorrowCore::dateFromSecondsSince2001(0);
  return StorrowCore::Date(std::chrono::milliseconds(value.toMSecsSinceEpoch()));
}

QDateTime qtFromDate(StorrowCore::Date date) {
  auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count();
  return QDateTime::fromMSecsSinceEpoch(milliseconds).toLocalTime();
}

QDateTime startOfDay(const QDateTime& now) {
  // A named zone is passed whole, since its offset at midnight can differ from the one at `now`:
  // +1 before a spring change, +2 after.
  if (now.timeSpec() == Qt::TimeZone) return now.date().startOfDay(now.timeZone());
  if (now.timeSpec() == Qt::LocalTime) return now.date().startOfDay();
  // Reached by UTC and fixed-offset values, whose offset holds all day.
  return now.date().startOfDay(now.timeSpec(), now.offsetFromUtc());
}

}  // namespace Quillmere
