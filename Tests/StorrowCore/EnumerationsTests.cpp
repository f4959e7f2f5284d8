/*
 * Pins the texts under which the enumerations are stored and exchanged: each case's raw text, the
 * lookup from text back to case, and the JSON form. The expected texts are written out literally,
 * because a round trip alone would still pass if a text were changed on both sides. The first
 * tests handle three enumerations directly. The record enumerations go through a table whose
 * function pointers come from templates, so one loop applies the same checks to each type.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "EnginePrinters.h"
#include "StorrowCore/CopyJson.h"
#include "StorrowCore/Enumerations.h"

using namespace StorrowCore;

namespace {

// The vectors are compared element by element, so a reordered, added or dropped case fails just as
// a changed text does.
TEST(Enumerations, CasesInOrderWithTheirRawTexts) {
  std::vector<std::string> modes, policies, categories;
  for (auto mode : allVerificationModes) modes.emplace_back(rawValue(mode));
  for (auto policy : allConflictPolicies) policies.emplace_back(rawValue(policy));
  for (auto category : allMediaCategories) categories.emplace_back(rawValue(category));
  EXPECT_EQ(modes, (std::vector<std::string>{"sha256", "md5", "xxh64", "blake3", "quick"}));
  EXPECT_EQ(policies, (std::vector<std::string>{"keepBoth", "skip", "overwrite"}));
  EXPECT_EQ(categories, (std::vector<std::string>{"全景序列", "延时摄影图片序列", "RAW", "JPG", "其他图片", "视频",
                                                  "声音", "视频代理", "伴随文件", "其他文件"}));
}

// Two cases sharing one text would fail here, since a lookup can give back only one of them.
TEST(Enumerations, EveryRawTextFindsItsCase) {
  for (auto mode : allVerificationModes) EXPECT_EQ(verificationModeFromRaw(rawValue(mode)), mode);
  for (auto policy : allConflictPolicies) EXPECT_EQ(conflictPolicyFromRaw(rawValue(policy)), policy);
  for (auto category : allMediaCategories) EXPECT_EQ(mediaCategoryFromRaw(rawValue(category)), category);
}

TEST(Enumerations, LookupIsExact) {
  for (const char* text : {"SHA256", " sha256", "sha256 ", "Sha256", "sha-256", ""})
    EXPECT_EQ(verificationModeFromRaw(text), std::nullopt) << text;
  for (const char* text : {"keepboth", "KeepBoth", "Skip", "replace", ""})
    EXPECT_EQ(conflictPolicyFromRaw(text), std::nullopt) << text;
  for (const char* text : {"raw", "Raw", "jpg", "RAW ", "视频 ", "other", ""})
    EXPECT_EQ(mediaCategoryFromRaw(text), std::nullopt) << text;
  // The same text without the trailing space refused above is found, so the refusals do not come
  // from a lookup that finds nothing.
  EXPECT_EQ(mediaCategoryFromRaw("RAW"), MediaCategory::raw);
  // A text with a NUL after a valid name is not that name.
  EXPECT_EQ(verificationModeFromRaw(std::string_view("md5\0", 4)), std::nullopt);
}

TEST(Enumerations, JsonIsTheRawText) {
  EXPECT_EQ(toJson(VerificationMode::xxh64), Json("xxh64"));
  EXPECT_EQ(toJson(MediaCategory::timelapse), Json("延时摄影图片序列"));
  EXPECT_EQ(conflictPolicyFromJson(Json("overwrite")), ConflictPolicy::overwrite);
  EXPECT_THROW(verificationModeFromJson(Json("SHA256")), JsonDecodeError);
  // A number is refused even though 0 could pass for the position of the first case; only a string
  // holding an exact raw text decodes.
  EXPECT_THROW(verificationModeFromJson(Json(0)), JsonDecodeError);
  EXPECT_THROW(mediaCategoryFromJson(Json(nullptr)), JsonDecodeError);
  EXPECT_THROW(conflictPolicyFromJson(Json::array({"skip"})), JsonDecodeError);
}

// The record enumerations: every case's stored text in case order, each text finding its case
// again, and near misses of those texts naming no case.
template <const auto& cases>
std::vector<std::string> rawTextsOf() {
  std::vector<std::string> texts;
  for (auto value : cases) texts.emplace_back(rawValue(value));
  return texts;
}

// The array and the lookup are template arguments, so each instantiation is a plain function
// without parameters that fits a pointer in the table below. An empty optional compares unequal to
// any case, so a failed lookup counts as a mismatch too.
template <const auto& cases, auto fromRaw>
bool everyTextFindsItsCase() {
  for (auto value : cases)
    if (fromRaw(rawValue(value)) != value) return false;
  return true;
}

// Each lookup returns an optional of its own enumeration; reducing that to a bool gives all of
// them one signature.
template <auto fromRaw>
bool namesACase(std::string_view text) {
  return fromRaw(text).has_value();
}

// One row for each enumeration. The pointers hide the enumeration's type, so rows for different
// types can share one array and one loop.
struct RecordEnumeration {
  const char* name;
  std::vector<std::string> (*rawTexts)();
  bool (*roundTrips)();
  bool (*names)(std::string_view text);
  std::vector<std::string> expectedTexts;
  std::vector<std::string> refusedTexts;
};

TEST(Enumerations, RecordEnumerationsKeepTheirStoredTexts) {
  const RecordEnumeration cases[] = {
      {"CopyAction",
       rawTextsOf<allCopyActions>,
       everyTextFindsItsCase<allCopyActions, &copyActionFromRaw>,
       namesACase<&copyActionFromRaw>,
       {"copied", "skipped", "skipped-conflict"},
       {"Copied", "copied ", "skipped_conflict", "skippedConflict", "skipped-Conflict", "conflict", ""}},
      {"PublishingMethod",
       rawTextsOf<allPublishingMethods>,
       everyTextFindsItsCase<allPublishingMethods, &publishingMethodFromRaw>,
       namesACase<&publishingMethodFromRaw>,
       {"atomic-exclusive-rename", "exclusive-create-verified", "explicit-atomic-replace-verified",
        "existing-sha256-verified", "conflict-skipped-unverified"},
       {"atomicExclusiveRename", " atomic-exclusive-rename", "Exclusive-create-verified", "existing-SHA256-verified",
        "rename", ""}},
      {"CopyStage",
       rawTextsOf<allCopyStages>,
       everyTextFindsItsCase<allCopyStages, &copyStageFromRaw>,
       namesACase<&copyStageFromRaw>,
       {"copy", "verify", "size"},
       {"Copy", "VERIFY", " size", "quick", "拷贝阶段", ""}},
      {"CopyStatus",
       rawTextsOf<allCopyStatuses>,
       everyTextFindsItsCase<allCopyStatuses, &copyStatusFromRaw>,
       namesACase<&copyStatusFromRaw>,
       {"completed"},
       {"Completed", "completed ", "failed", "cancelled", "complete", ""}},
  };
  for (const auto& c : cases) {
    // Adds the enumeration's name to each failure inside the loop, which would otherwise not show
    // the row it came from.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.rawTexts(), c.expectedTexts);
    EXPECT_TRUE(c.roundTrips());
    for (const auto& text : c.refusedTexts) EXPECT_FALSE(c.names(text)) << "\"" << text << "\"";
    // A valid text followed by a NUL is not that text.
    EXPECT_FALSE(c.names(c.expectedTexts.front() + '\0'));
  }
}

// Decoding has to throw for an unknown text as well as for a value of the wrong type, so a damaged
// record cannot quietly turn into some default case.
TEST(Enumerations, RecordEnumerationJsonIsTheRawText) {
  EXPECT_EQ(toJson(CopyAction::skippedConflict), Json("skipped-conflict"));
  EXPECT_EQ(toJson(PublishingMethod::explicitAtomicReplaceVerified), Json("explicit-atomic-replace-verified"));
  EXPECT_EQ(toJson(CopyStatus::completed), Json("completed"));
  EXPECT_EQ(copyActionFromJson(Json("skipped")), CopyAction::skipped);
  EXPECT_EQ(publishingMethodFromJson(Json("existing-sha256-verified")), PublishingMethod::existingSha256Verified);
  EXPECT_EQ(copyStatusFromJson(Json("completed")), CopyStatus::completed);
  EXPECT_THROW(copyActionFromJson(Json("Skipped")), JsonDecodeError);
  EXPECT_THROW(copyActionFromJson(Json(0)), JsonDecodeError);
  EXPECT_THROW(publishingMethodFromJson(Json(nullptr)), JsonDecodeError);
  // "completed" is the only stored status, so even a plausible word such as "failed" is an error.
  EXPECT_THROW(copyStatusFromJson(Json("failed")), JsonDecodeError);
}

}  // namespace
