/*
 * Pins down how dates convert to and from seconds since 2001 held as a double, from a pair of
 * seconds and nanoseconds, and to and from ISO 8601 text. Most expected dates are built from
 * calendar fields by one helper, so a conversion is checked against calendar arithmetic, and round
 * trips then check that two directions agree. Dates outside the representable range are clamped to
 * its limits, whereas malformed text yields no date.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <random>
#include <string>

#include "StorrowCore/Date.h"

using namespace std::chrono;
using StorrowCore::Date;
using StorrowCore::dateFromSecondsSince2001;
using StorrowCore::dateFromTimespec;
using StorrowCore::iso8601;
using StorrowCore::parseIso8601;
using StorrowCore::secondsSince2001;

namespace {

// The fields are added to midnight UTC without range checks, so callers must pass a real calendar
// date. The fraction counts forward from the whole second, also for dates before 1970.
Date utc(int y, unsigned mo, unsigned d, int h = 0, int mi = 0, int s = 0, nanoseconds fraction = {}) {
  return Date(sys_days{year{y} / mo / d} + hours{h} + minutes{mi} + seconds{s} + fraction);
}

const Date kReference = utc(2001, 1, 1);

TEST(DateSecondsSince2001, CountsFromTheReferenceDate) {
  EXPECT_EQ(secondsSince2001(kReference), 0.0);
  // From 1970 to 2001 there are 11323 days, and 11323 * 86400 is 978307200.
  EXPECT_EQ(secondsSince2001(Date{}), -978307200.0);
  EXPECT_EQ(secondsSince2001(utc(2001, 1, 1, 0, 0, 1, milliseconds{500})), 1.5);
  EXPECT_EQ(secondsSince2001(utc(2000, 12, 31, 23, 59, 59, milliseconds{750})), -0.25);
  EXPECT_EQ(dateFromSecondsSince2001(1.5), utc(2001, 1, 1, 0, 0, 1, milliseconds{500}));
  EXPECT_EQ(dateFromSecondsSince2001(-0.25), utc(2000, 12, 31, 23, 59, 59, milliseconds{750}));
  EXPECT_EQ(dateFromSecondsSince2001(736'214'400), utc(2024, 5, 1));
}

TEST(DateSecondsSince2001, StoredNumbersSurviveARoundTrip) {
  // A date read from a stored number writes that same number back.
  for (double stored :
       {0.0, 0.1, -0.1, 736214400.123456, 736214400.9999999, -1e-9, -0.999999999, -978307200.5, 1e9 + 0.3, 7e9}) {
    // Equality is exact, with no tolerance. Near 736214400 neighbouring doubles are about 119 ns
    // apart, so a date rounded to the nanosecond still leads back to the same double.
    EXPECT_EQ(secondsSince2001(dateFromSecondsSince2001(stored)), stored) << std::to_string(stored);
  }
}

TEST(DateSecondsSince2001, RandomStoredNumbersSurviveARoundTrip) {
  // What a writer stores is a date's nanosecond count divided by 1e9. Far from 2001 the number
  // is coarser than a nanosecond; near it, it still names a whole nanosecond.
  std::mt19937_64 random(2001);
  // The wide range is 2e9 seconds, about 63 years, either side of 2001.
  std::uniform_int_distribution<std::int64_t> withinSixtyYears(-2'000'000'000'000'000'000, 2'000'000'000'000'000'000),
      withinTenSeconds(-10'000'000'000, 10'000'000'000);
  for (int i = 0; i < 20000; ++i) {
    std::int64_t count = i % 2 == 0 ? withinSixtyYears(random) : withinTenSeconds(random);
    double stored = static_cast<double>(count) / 1e9;
    ASSERT_EQ(secondsSince2001(dateFromSecondsSince2001(stored)), stored) << std::to_string(stored);
  }
}

TEST(DateSecondsSince2001, DatesBeyondTheRangeStayAtItsLimits) {
  // A signed 64-bit nanosecond count reaches about 292 years either side of 1970, so both of these
  // must clamp instead of overflowing.
  const double distantPast = -63114076800;   // year 1
  const double distantFuture = 63113904000;  // year 4001
  EXPECT_EQ(dateFromSecondsSince2001(distantPast), Date::min());
  EXPECT_EQ(dateFromSecondsSince2001(distantFuture), Date::max());
  EXPECT_EQ(dateFromSecondsSince2001(1e300), Date::max());
  EXPECT_EQ(dateFromSecondsSince2001(-1e300), Date::min());
  // The limits themselves come back as themselves, although the last nanoseconds of the range
  // are finer than a stored number's precision there.
  EXPECT_EQ(dateFromSecondsSince2001(secondsSince2001(Date::min())), Date::min());
  EXPECT_EQ(dateFromSecondsSince2001(secondsSince2001(Date::max())), Date::max());
}

TEST(DateTimespec, KeepsNanosecondsAndSaturates) {
  EXPECT_EQ(dateFromTimespec(1714521600, 123456789), utc(2024, 5, 1, 0, 0, 0, nanoseconds{123456789}));
  // Nanoseconds count forward even when the seconds are negative: -1 s plus 0.5 s is half a second
  // before 1970.
  EXPECT_EQ(dateFromTimespec(-1, 500000000), utc(1969, 12, 31, 23, 59, 59, milliseconds{500}));
  EXPECT_EQ(dateFromTimespec(32503680000, 0), Date::max());  // a file stamped in the year 3000
  EXPECT_EQ(dateFromTimespec(-62135596800, 0), Date::min());
}

TEST(DateIso8601, FormatsUtcWithoutFractions) {
  EXPECT_EQ(iso8601(Date{}), "1970-01-01T00:00:00Z");
  EXPECT_EQ(iso8601(utc(2024, 5, 1, 9, 30, 0, milliseconds{999})), "2024-05-01T09:30:00Z");
  // The fraction is dropped by rounding down, not towards zero: -0.5 s belongs to second -1, hence
  // 23:59:59 and not 00:00:00 of the next day.
  EXPECT_EQ(iso8601(utc(1969, 12, 31, 23, 59, 59, milliseconds{500})), "1969-12-31T23:59:59Z");
  EXPECT_EQ(iso8601(utc(2024, 2, 29, 23, 59, 59)), "2024-02-29T23:59:59Z");
}

struct ParseCase {
  const char* text;
  std::optional<Date> expected;
};

TEST(DateIso8601, Parses) {
  // An offset is subtracted to reach UTC, so 09:30+08:00 is 01:30 and 09:30-05:30 is 15:00.
  // Fraction digits past the ninth have no effect. Well-formed years out of range clamp, while an
  // impossible date such as 29 February 2023 gives no value.
  const ParseCase cases[] = {
      {"2024-05-01T09:30:00Z", utc(2024, 5, 1, 9, 30)},
      {"2024-05-01t09:30:00z", utc(2024, 5, 1, 9, 30)},
      {"2024-05-01T09:30:00.25Z", utc(2024, 5, 1, 9, 30, 0, milliseconds{250})},
      {"2024-05-01T09:30:00.123456789123Z", utc(2024, 5, 1, 9, 30, 0, nanoseconds{123456789})},
      {"2024-05-01T09:30:00+08:00", utc(2024, 5, 1, 1, 30)},
      {"2024-05-01T09:30:00-05:30", utc(2024, 5, 1, 15, 0)},
      {"1969-12-31T23:59:59Z", utc(1969, 12, 31, 23, 59, 59)},
      {"0001-01-01T00:00:00Z", Date::min()},
      {"9999-12-31T23:59:59Z", Date::max()},
      {"2024-05-01 09:30:00Z", std::nullopt},
      {"2024-05-01T09:30:00", std::nullopt},
      {"2024-05-01T09:30:00.Z", std::nullopt},
      {"2024-05-01T09:30:00Zjunk", std::nullopt},
      {"2024-05-01T09:30:00+0800", std::nullopt},
      {"2024-13-01T00:00:00Z", std::nullopt},
      {"2023-02-29T00:00:00Z", std::nullopt},
      {"2024-05-01T24:00:00Z", std::nullopt},
      {"2024-05-01T09:60:00Z", std::nullopt},
      {"2024-5-01T09:30:00Z", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parseIso8601(c.text), c.expected) << c.text;
}

TEST(DateIso8601, FormattedTextParsesBack) {
  // Whole seconds are needed here, because formatting drops the fraction.
  Date date = utc(2031, 7, 14, 18, 5, 9);
  EXPECT_EQ(parseIso8601(iso8601(date)), date);
}

}  // namespace
