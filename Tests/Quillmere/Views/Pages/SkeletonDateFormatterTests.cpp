// Row dates from ICU skeletons: the queue's has no year, the history's has one, the locale
// decides order, words and the 12- or 24-hour clock, the zone decides the hour, and each
// skeleton, locale and zone makes one formatter that is kept.
#include <gtest/gtest.h>

#include "Views/Pages/SkeletonDateFormatter.h"

using namespace Quillmere;

namespace {

// 2026-03-07 17:05 UTC.
const StorrowCore::Date kDate = StorrowCore::dateFromSecondsSince2001(794595900);

TEST(SkeletonDateFormatter, LocaleSkeletonAndZoneShapeTheText) {
  struct Case {
    const char* skeleton;
    const char* locale;
    const char* zone;
    const char* text;
  };
  const Case cases[] = {
      {"MMMdjmm", "zh_CN", "Asia/Shanghai", "3月8日 01:05"},
      {"yMMMdjmm", "zh_CN", "Asia/Shanghai", "2026年3月8日 01:05"},
      {"MMMdjmm", "zh_CN", "UTC", "3月7日 17:05"},
      {"MMMdjmm", "en_US", "UTC", "Mar 7, 5:05\u202FPM"},
      {"yMMMdjmm", "en_US", "America/New_York", "Mar 7, 2026, 12:05\u202FPM"},
      {"MMMdjmm", "de_DE", "Europe/Berlin", "7. März, 18:05"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.skeleton) + " " + c.locale + " " + c.zone);
    QString text = SkeletonDateFormatter::format(kDate, c.skeleton, c.locale, c.zone);
    // ICU releases differ in the space before the day period; compare with plain spaces.
    EXPECT_EQ(text.replace(QChar(0x202F), QChar(' ')), QString::fromUtf8(c.text).replace(QChar(0x202F), QChar(' ')));
  }
}

TEST(SkeletonDateFormatter, OneFormatterPerSkeletonLocaleAndZone) {
  auto before = SkeletonDateFormatter::cachedFormatterCount();
  for (int i = 0; i < 50; ++i)
    SkeletonDateFormatter::format(kDate + std::chrono::minutes(i), "MMMdjmm", "fr_FR", "Europe/Paris");
  EXPECT_EQ(SkeletonDateFormatter::cachedFormatterCount(), before + 1);
  SkeletonDateFormatter::format(kDate, "yMMMdjmm", "fr_FR", "Europe/Paris");
  SkeletonDateFormatter::format(kDate, "MMMdjmm", "fr_FR", "UTC");
  EXPECT_EQ(SkeletonDateFormatter::cachedFormatterCount(), before + 3);
  // The user's own locale and zone give a text too.
  EXPECT_FALSE(SkeletonDateFormatter::format(kDate, "MMMdjmm").isEmpty());
}

}  // namespace
