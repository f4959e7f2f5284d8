/*
 * Formats dates through ICU and keeps the formatters in one cache shared by the whole process. The
 * overloads without an explicit locale and zone fill them in and end in the one that takes both,
 * which finds or makes the formatter and uses it under the cache's mutex.
 */
#include "Views/Pages/SkeletonDateFormatter.h"

#include <QLocale>
#include <QTimeZone>

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <chrono>
#include <map>
#include <memory>
#include <mutex>

namespace Quillmere::SkeletonDateFormatter {
namespace {

// The mutex guards the map and also the formatters in it, which change internal state while
// formatting.
struct Cache {
  std::mutex mutex;
  // Key: skeleton, locale and zone joined by NUL characters. A null formatter remembers that
  // ICU could not make one for the key.
  std::map<std::string, std::unique_ptr<icu::SimpleDateFormat>> formatters;
};

// A function-local static is made on first call, and C++ guarantees that threads arriving together
// make only one.
Cache& cache() {
  static Cache instance;
  return instance;
}

// Null when any ICU step fails. The skeleton names only the wanted fields; the generator picks
// their order and punctuation for the locale.
std::unique_ptr<icu::SimpleDateFormat> makeFormatter(const std::string& skeleton, const std::string& locale,
                                                     const std::string& timeZone) {
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale icuLocale(locale.c_str());
  std::unique_ptr<icu::DateTimePatternGenerator> generator(
      icu::DateTimePatternGenerator::createInstance(icuLocale, status));
  if (U_FAILURE(status)) return nullptr;
  icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString::fromUTF8(skeleton), status);
  if (U_FAILURE(status)) return nullptr;
  auto formatter = std::make_unique<icu::SimpleDateFormat>(pattern, icuLocale, status);
  if (U_FAILURE(status)) return nullptr;
  // The formatter takes ownership of the zone. ICU answers an unknown identifier with a GMT zone
  // and not with null.
  formatter->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(timeZone)));
  return formatter;
}

}  // namespace

QString format(StorrowCore::Date date, const std::string& skeleton, const std::string& locale,
               const std::string& timeZone) {
  auto& shared = cache();
  // Held until the text is made, because the formatter found below is shared between threads.
  std::lock_guard lock(shared.mutex);
  // The separators keep neighbouring parts apart: without them "ab" with "c" and "a" with "bc"
  // would give the same key.
  std::string key = skeleton + '\0' + locale + '\0' + timeZone;
  auto found = shared.formatters.find(key);
  if (found == shared.formatters.end())
    found = shared.formatters.emplace(key, makeFormatter(skeleton, locale, timeZone)).first;
  // The failure was stored too, so later calls with this key return an empty text without asking
  // ICU again.
  if (!found->second) return {};
  // UDate counts milliseconds since the Unix epoch, so finer parts are dropped.
  auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count();
  icu::UnicodeString text;
  found->second->format(static_cast<UDate>(milliseconds), text);
  std::string utf8;
  text.toUTF8String(utf8);
  return QString::fromStdString(utf8);
}

DateContext currentDateContext() {
  return {QLocale().name().toStdString(), QTimeZone::systemTimeZoneId().toStdString()};
}

QString format(StorrowCore::Date date, const std::string& skeleton, const DateContext& context) {
  return format(date, skeleton, context.locale, context.timeZone);
}

QString format(StorrowCore::Date date, const std::string& skeleton) {
  return format(date, skeleton, currentDateContext());
}

// Entries that hold a null formatter are counted as well.
std::size_t cachedFormatterCount() {
  auto& shared = cache();
  std::lock_guard lock(shared.mutex);
  return shared.formatters.size();
}

}  // namespace Quillmere::SkeletonDateFormatter
