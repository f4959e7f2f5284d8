// The start of a day for the modification-date range, on ordinary days and on days whose
// clocks change, and the stored seconds-since-2001 form of Qt dates.
#include <gtest/gtest.h>

#include <QTimeZone>

#include "Views/Pages/FilterDates.h"

using namespace Quillmere;

namespace {

TEST(FilterDates, TheStartOfTheDayHoldsAcrossDaylightSavingChanges) {
  struct Case {
    const char* zone;
    QDate day;
    QTime now;
    QTime start;  // the local time of the result
    int startOffsetSeconds;
  };
  const Case cases[] = {
      {"Asia/Shanghai", {2026, 12, 16}, {15, 30}, {0, 0}, 8 * 3600},
      // Clocks go forward at 02:00: the afternoon is CEST, midnight was CET.
      {"Europe/Berlin", {2026, 3, 29}, {15, 30}, {0, 0}, 3600},
      // Clocks go back at 03:00: the afternoon is CET, midnight was CEST.
      {"Europe/Berlin", {2026, 10, 25}, {15, 30}, {0, 0}, 7200},
      // Midnight itself is skipped: the day starts at 01:00.
      {"America/Santiago", {2022, 9, 11}, {15, 30}, {1, 0}, -3 * 3600},
      {"America/Sao_Paulo", {2018, 11, 4}, {10, 0}, {1, 0}, -2 * 3600},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + c.day.toString(Qt::ISODate).toStdString());
    QTimeZone zone(c.zone);
    ASSERT_TRUE(zone.isValid());
    QDateTime now(c.day, c.now, zone);
    ASSERT_EQ(now.date(), c.day);
    QDateTime start = startOfDay(now);
    EXPECT_EQ(start.date(), c.day);
    EXPECT_EQ(start.time(), c.start);
    EXPECT_EQ(start.offsetFromUtc(), c.startOffsetSeconds);
    EXPECT_LE(start, now);
  }
}

TEST(FilterDates, LocalAndFixedOffsetDatesStartTheirOwnDay) {
  QDateTime local(QDate(2026, 6, 1), QTime(9, 45));
  EXPECT_EQ(startOfDay(local), QDateTime(QDate(2026, 6, 1), QTime(0, 0)));
  QDateTime offset(QDate(2026, 6, 1), QTime(9, 45), Qt::OffsetFromUTC, -4 * 3600);
  EXPECT_EQ(startOfDay(offset), QDateTime(QDate(2026, 6, 1), QTime(0, 0), Qt::OffsetFromUTC, -4 * 3600));
}

TEST(FilterDates, SecondsSince2001AndBack) {
  auto seconds = [](const QDateTime& value) { return StorrowCore::secondsSince2001(dateFromQt(value)); };
  EXPECT_EQ(seconds(QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC)), 0.0);
  EXPECT_EQ(seconds(QDateTime(QDate(2000, 12, 31), QTime(23, 59, 59, 500), Qt::UTC)), -0.5);
  QDateTime shanghai(QDate(2026, 12, 16), QTime(0, 0), QTimeZone("Asia/Shanghai"));
  EXPECT_EQ(seconds(shanghai), 819072000.0 - 8 * 3600);
  auto date = dateFromQt(shanghai);
  EXPECT_EQ(StorrowCore::secondsSince2001(date), 819072000.0 - 8 * 3600);
  EXPECT_EQ(qtFromDate(date).toMSecsSinceEpoch(), shanghai.toMSecsSinceEpoch());
  EXPECT_EQ(qtFromDate(date).timeSpec(), Qt::LocalTime);
}

}  // namespace
