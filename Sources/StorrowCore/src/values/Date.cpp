#include "StorrowCore/Date.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <type_traits>

namespace StorrowCore {

using namespace std::chrono;

namespace {

// A time point counts nanoseconds in 64 bits, about 292 years either side of 1970. Dates
// beyond (the distant past of year 1, a file stamped in the year 3000, a corrupt stored
// number) stay at the nearest limit instead of overflowing into a wrong date.
Date saturatingDate(__int128 nanosecondsSince1970) {
  static_assert(std::is_same_v<Date::duration, nanoseconds>);
  if (nanosecondsSince1970 < std::numeric_limits<std::int64_t>::min()) return Date::min();
  if (nanosecondsSince1970 > std::numeric_limits<std::int64_t>::max()) return Date::max();
  return Date(nanoseconds(static_cast<std::int64_t>(nanosecondsSince1970)));
}

}  // namespace

double secondsSince2001(Date date) {
  // A date read from a stored number must write that same number back. Adding a whole-second
  // part and a fraction of opposite signs (just before 2001) lost the last bits; so the exact
  // nanosecond count is divided instead. Within 2^53 ns of 2001 a double holds the count and the
  // one division rounds correctly; farther out a stored number is coarser than a nanosecond and
  // the long double's extra bits keep the result on the right side.
  static_assert(std::numeric_limits<long double>::digits >= 64);
  const __int128 since2001 = static_cast<__int128>(duration_cast<nanoseconds>(date.time_since_epoch()).count()) -
                             static_cast<__int128>(kReferenceDateOffsetSeconds) * 1'000'000'000;
  constexpr __int128 exactInDouble = __int128{1} << 53;
  const double seconds = since2001 > -exactInDouble && since2001 < exactInDouble
                             ? static_cast<double>(static_cast<std::int64_t>(since2001)) / 1e9
                             : static_cast<double>(static_cast<long double>(since2001) / 1e9L);
  // The limits stand for every date beyond them, so they must read back as themselves, or a
  // saved far date would move into the range on the next save; the nearest number to the
  // upper limit lies inside it, the next one out reads back as the limit.
  if (date == Date::max() && dateFromSecondsSince2001(seconds) != date) return std::nextafter(seconds, HUGE_VAL);
  if (date == Date::min() && dateFromSecondsSince2001(seconds) != date) return std::nextafter(seconds, -HUGE_VAL);
  return seconds;
}

Date dateFromSecondsSince2001(double seconds) {
  // Far outside the range already (this also keeps the conversions below defined); NaN, which
  // JSON cannot carry, ends in the past.
  if (!(seconds > -1e11)) return Date::min();
  if (!(seconds < 1e11)) return Date::max();
  double whole = std::floor(seconds);
  auto nanos = static_cast<std::int64_t>(std::llround((seconds - whole) * 1e9));
  return saturatingDate((static_cast<__int128>(whole) + kReferenceDateOffsetSeconds) * 1'000'000'000 + nanos);
}

Date dateFromTimespec(std::int64_t seconds, std::int64_t nanos) {
  return saturatingDate(static_cast<__int128>(seconds) * 1'000'000'000 + nanos);
}

std::string iso8601(Date date) {
  auto seconds = floor<std::chrono::seconds>(date);
  auto days = floor<std::chrono::days>(seconds);
  year_month_day ymd{days};
  hh_mm_ss hms{seconds - days};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                static_cast<int>(hms.seconds().count()));
  return text;
}

std::optional<Date> parseIso8601(std::string_view text) {
  auto digits = [&](std::size_t at, std::size_t count, int& out) {
    if (at + count > text.size()) return false;
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      value = value * 10 + (text[i] - '0');
    }
    out = value;
    return true;
  };
  int y, mo, d, h, mi, s;
  if (!digits(0, 4, y) || text.size() < 19 || text[4] != '-' || !digits(5, 2, mo) || text[7] != '-' ||
      !digits(8, 2, d) || (text[10] != 'T' && text[10] != 't') || !digits(11, 2, h) || text[13] != ':' ||
      !digits(14, 2, mi) || text[16] != ':' || !digits(17, 2, s))
    return std::nullopt;
  year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  if (!ymd.ok() || h > 23 || mi > 59 || s > 60) return std::nullopt;
  std::size_t at = 19;
  std::int64_t nanos = 0;
  if (at < text.size() && text[at] == '.') {
    ++at;
    std::int64_t scale = 100'000'000;
    std::size_t start = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
      nanos += (text[at] - '0') * scale;
      scale /= 10;
      ++at;
    }
    if (at == start) return std::nullopt;
  }
  int offsetMinutes = 0;
  if (at < text.size() && (text[at] == 'Z' || text[at] == 'z')) {
    ++at;
  } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    int oh, om;
    if (!digits(at + 1, 2, oh) || at + 3 >= text.size() || text[at + 3] != ':' || !digits(at + 4, 2, om))
      return std::nullopt;
    offsetMinutes = (oh * 60 + om) * (text[at] == '-' ? -1 : 1);
    at += 6;
  } else {
    return std::nullopt;
  }
  if (at != text.size()) return std::nullopt;
  auto point = sys_days{ymd} + hours{h} + minutes{mi} + seconds{s} - minutes{offsetMinutes};
  return saturatingDate(
      static_cast<__int128>(duration_cast<seconds>(point.time_since_epoch()).count()) * 1'000'000'000 + nanos);
}

}  // namespace StorrowCore
