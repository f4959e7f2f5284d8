#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StorrowCore/CopyJson.h"
#include "StorrowCore/Enumerations.h"

using namespace StorrowCore;

namespace {

TEST(Enumerations, CasesInOrderWithTheirRawTexts) {
  std::vector<std::string> modes, policies, categories;
  for (auto mode : allVerificationModes) modes.emplace_back(rawValue(mode));
  for (auto policy : allConflictPolicies) policies.emplace_back(rawValue(policy));
  for (auto category : allMediaCategories) categories.emplace_back(rawValue(category));
  EXPECT_EQ(modes, (std::vector<std::string>{"sha256", "md5", "xxh64", "blake3", "quick"}));
  EXPECT_EQ(policies, (std::vector<std::string>{"keepBoth", "skip", "overwrite"}));
  EXPECT_EQ(categories, (std::vector<std::string>{"全景序列", "延时摄影图片序列", "RAW", "JPG", "其他图片", "视频", "声音",
                                                  "视频代理", "伴随文件", "其他文件"}));
}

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
  EXPECT_EQ(mediaCategoryFromRaw("RAW"), MediaCategory::raw);
  // A text with a NUL after a valid name is not that name.
  EXPECT_EQ(verificationModeFromRaw(std::string_view("md5\0", 4)), std::nullopt);
}

TEST(Enumerations, JsonIsTheRawText) {
  EXPECT_EQ(toJson(VerificationMode::xxh64), Json("xxh64"));
  EXPECT_EQ(toJson(MediaCategory::timelapse), Json("延时摄影图片序列"));
  EXPECT_EQ(conflictPolicyFromJson(Json("overwrite")), ConflictPolicy::overwrite);
  EXPECT_THROW(verificationModeFromJson(Json("SHA256")), JsonDecodeError);
  EXPECT_THROW(verificationModeFromJson(Json(0)), JsonDecodeError);
  EXPECT_THROW(mediaCategoryFromJson(Json(nullptr)), JsonDecodeError);
  EXPECT_THROW(conflictPolicyFromJson(Json::array({"skip"})), JsonDecodeError);
}

}  // namespace
