// The tolerant reader of "settings.json" and the settings' JSON form.
#include <gtest/gtest.h>

#include "Model/SavedSettings.h"
#include "StorrowCore/JsonCoding.h"

using namespace Quillmere;
using StorrowCore::Json;

namespace {

// Every text passed in here is valid JSON, so a JsonDecodeError in these tests comes from the
// decoder and not from the parser.
SavedSettings read(const char* text) { return savedSettingsFromJson(StorrowCore::json::parse(text)); }

TEST(SavedSettingsReading, EmptyObjectGivesExactlyTheDefaults) {
  SavedSettings defaults;
  // This comparison alone would still pass if a default changed, because both sides would change
  // together. The literal values below pin the defaults themselves.
  EXPECT_EQ(read("{}"), defaults);
  EXPECT_TRUE(defaults.targets.empty());
  EXPECT_FALSE(defaults.mediaOnly);
  EXPECT_TRUE(defaults.keepParents);
  EXPECT_TRUE(defaults.classify);
  EXPECT_TRUE(defaults.dated);
  EXPECT_EQ(defaults.mode, WorkflowMode::safe);
  EXPECT_EQ(defaults.verification, StorrowCore::VerificationMode::sha256);
  EXPECT_EQ(defaults.conflictPolicy, StorrowCore::ConflictPolicy::keepBoth);
  EXPECT_EQ(defaults.directoryTemplate, "{date}/{project}/{camera}/{card}/{source}");
  EXPECT_FALSE(defaults.modifiedAfter);
}

TEST(SavedSettingsReading, PresentKeysAreTakenAndMissingOnesKeepTheirDefaults) {
  auto s = read(R"({"targets":[{"path":"/media/BACKUP"}],"mediaOnly":true,"project":"婚礼","mode":"dual",
                    "verification":"xxh64","conflictPolicy":"skip","extensionFilter":"ARW",
                    "categoryFilter":["RAW"],"modifiedAfter":700000000.5,"classify":null})");
  EXPECT_EQ(s.targets, std::vector<TargetItem>{TargetItem{"/media/BACKUP"}});
  EXPECT_TRUE(s.mediaOnly);
  EXPECT_EQ(s.project, "婚礼");
  EXPECT_EQ(s.mode, WorkflowMode::dual);
  EXPECT_EQ(s.verification, StorrowCore::VerificationMode::xxh64);
  EXPECT_EQ(s.conflictPolicy, StorrowCore::ConflictPolicy::skip);
  EXPECT_EQ(s.categoryFilter, std::vector<std::string>{"RAW"});
  ASSERT_TRUE(s.modifiedAfter);
  // The half second shows that fractions of a second survive reading; 0.5 is exact in binary, so
  // no rounding blurs the result.
  EXPECT_DOUBLE_EQ(StorrowCore::secondsSince2001(*s.modifiedAfter), 700000000.5);
  EXPECT_TRUE(s.keepParents);
  EXPECT_TRUE(s.classify);  // null reads as missing
}

TEST(SavedSettingsReading, OneBadValueFailsTheWholeRecord) {
  // Each text holds one defect: an unknown enum name, a wrong type, a target without "path", an
  // object or a string where a list belongs, a date as text, or a root that is not an object. In
  // the first, the valid "project" does not rescue the record.
  for (const char* text :
       {R"({"project":"x","mode":"turbo"})", R"({"verification":"sha1"})", R"({"conflictPolicy":"replace"})",
        R"({"mediaOnly":"yes"})", R"({"targets":[{"folder":"/media/A"}]})", R"({"targets":{"path":"/a"}})",
        R"({"modifiedBefore":"2024-01-01"})", R"({"categoryFilter":"RAW"})", "[]"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(read(text), StorrowCore::JsonDecodeError);
  }
}

TEST(SavedSettingsReading, OnlyTheExactOldOneLevelTemplateIsMigrated) {
  // The old template has no slash, and migration puts {device} between {project} and the text
  // after it.
  EXPECT_EQ(read(R"({"directoryTemplate":"{date}{project}机位{camera}卡号{card}"})").directoryTemplate,
            "{date}{project}{device}机位{camera}卡号{card}");
  // The second template differs from the old one by a single space after {date}, which is enough
  // to keep it: the match is on the whole string, not on its placeholders.
  for (const char* kept : {"{date}/{project}/{camera}/{card}/{source}", "{date} {project}机位{camera}卡号{card}"}) {
    Json value{{"directoryTemplate", kept}};
    EXPECT_EQ(savedSettingsFromJson(value).directoryTemplate, kept);
  }
}

TEST(SavedSettingsWriting, DatesAreSecondsSince2001AndAbsentDatesAreLeftOut) {
  SavedSettings s;
  Json written = toJson(s);
  EXPECT_FALSE(written.contains("modifiedAfter"));
  EXPECT_FALSE(written.contains("modifiedBefore"));
  // The round trip below sets 18 fields; without the two dates 16 keys remain. A new field that is
  // written unconditionally changes this count.
  EXPECT_EQ(written.size(), 16u);
  // Zero is a real date, the start of 2001, so it has to be written and not taken for an absent
  // one.
  s.modifiedBefore = StorrowCore::dateFromSecondsSince2001(0);
  written = toJson(s);
  ASSERT_TRUE(written["modifiedBefore"].is_number());
  EXPECT_EQ(written["modifiedBefore"].get<double>(), 0.0);
}

TEST(SavedSettingsWriting, EveryFieldSurvivesARoundTrip) {
  // Each default pinned in the first test is replaced by another value here, so a key lost in
  // writing or reading comes back as its default and breaks the final comparison.
  SavedSettings s;
  s.targets = {{"/media/A"}, {"/mnt/nas/备份"}};
  s.mediaOnly = true;
  s.excludeVideoProxies = true;
  s.keepParents = false;
  s.classify = false;
  s.dated = false;
  s.project = "p";
  s.cameraLabel = "A机";
  s.cardLabel = "01";
  s.mode = WorkflowMode::quick;
  s.verification = StorrowCore::VerificationMode::blake3;
  s.conflictPolicy = StorrowCore::ConflictPolicy::overwrite;
  s.directoryTemplate = "{project}";
  s.filenameTemplate = "{original}";
  s.categoryFilter = {"RAW", "视频"};
  s.extensionFilter = ".ARW; mp4";
  s.modifiedAfter = StorrowCore::dateFromSecondsSince2001(1.25);
  s.modifiedBefore = StorrowCore::dateFromSecondsSince2001(734000000);
  // Going through dump and parse takes the Chinese text, the enum names and the fractional date
  // across the text form, not just through a Json value in memory.
  EXPECT_EQ(savedSettingsFromJson(StorrowCore::json::parse(toJson(s).dump())), s);
}

// The first value lies about 2000 years before 2001, and 1e300 seconds is beyond any 64-bit tick
// count, where a plain conversion from double to integer is undefined.
TEST(SavedSettingsReading, DatesFarOutsideTheClockAreClampedNotWrapped) {
  auto early = read(R"({"modifiedAfter":-63114076800})");
  auto late = read(R"({"modifiedAfter":1e300})");
  ASSERT_TRUE(early.modifiedAfter && late.modifiedAfter);
  // The bounds lie about 95 years either side of 2001. They are loose on purpose: the test checks
  // that each date stays on its own side, not the exact limit of the clamp.
  EXPECT_LT(*early.modifiedAfter, StorrowCore::dateFromSecondsSince2001(-3'000'000'000.0));
  EXPECT_GT(*late.modifiedAfter, StorrowCore::dateFromSecondsSince2001(3'000'000'000.0));
}

}  // namespace
