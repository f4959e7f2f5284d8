// Job settings turned into the engine's input, as the preview scan and the queue both use it.
#include <gtest/gtest.h>

#include "Model/JobConfiguration.h"
#include "ModelHarness.h"

using namespace Quillmere;
using StorrowCore::MediaCategory;
using StorrowCore::VerificationMode;

namespace {

// Pieces are split at commas, semicolons and white space, including the ideographic space, and
// empty pieces vanish. Dots go only from the ends: "..mov.." gives mov, while tar.gz keeps its
// inner dot.
TEST(ExtensionFilter, LowerCasesSplitsAndStripsDots) {
  struct Case {
    const char* text;
    // No value means no extension filter at all. Text that leaves nothing, such as dots only,
    // gives this and not an empty list.
    std::optional<std::vector<std::string>> expected;
  };
  std::vector<Case> cases{
      {".ARW, .Mp4;;  .JPG", std::vector<std::string>{"arw", "mp4", "jpg"}},
      {"cr3\nraf\ttif", std::vector<std::string>{"cr3", "raf", "tif"}},
      {"..mov..", std::vector<std::string>{"mov"}},
      {"tar.gz", std::vector<std::string>{"tar.gz"}},
      {"ＨＥＩＣ\u3000dng", std::vector<std::string>{"ｈｅｉｃ", "dng"}},
      {"   ", std::nullopt},
      {"... . ..", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(extensionsFromFilterText(c.text), c.expected) << c.text;
}

TEST(JobConfiguration, FollowsTheSettingsFieldByField) {
  SavedSettings s;
  s.targets = {{"/mnt/a"}, {"/mnt/b"}};
  // With mediaOnly off, the next two settings ask for the opposite of what must come out, so the
  // checks below show that they are overruled.
  s.mediaOnly = false;
  s.keepParents = false;
  s.classify = true;
  // The slash becomes an underscore in the template value, since it would otherwise add a folder
  // level. The card label loses its outer spaces, and the unset camera stays in the map as an
  // empty text.
  s.project = "p/q";
  s.cardLabel = " 01 ";
  auto c = jobConfiguration(s, "/media/CARD", "2024.05.01/CARD", "Sony");
  EXPECT_EQ(c.source, "/media/CARD");
  EXPECT_EQ(c.destinations, (std::vector<std::filesystem::path>{"/mnt/a", "/mnt/b"}));
  EXPECT_EQ(c.relativeFolder, "2024.05.01/CARD");
  EXPECT_FALSE(c.mediaOnly);
  EXPECT_TRUE(c.keepParents);  // whole-folder copies keep the structure
  EXPECT_FALSE(c.categorize);  // and never sort
  EXPECT_EQ(c.verify, VerificationMode::sha256);
  EXPECT_EQ(c.conflictPolicy, StorrowCore::ConflictPolicy::keepBoth);
  ASSERT_TRUE(c.filter);
  // The filter is present even though nothing is restricted; it then equals the default options.
  EXPECT_EQ(*c.filter, StorrowCore::ScanOptions{});
  EXPECT_FALSE(c.directoryTemplate);
  EXPECT_FALSE(c.filenameTemplate);
  EXPECT_EQ(c.templateValues, (std::map<std::string, std::string>{
                                  {"device", "Sony"}, {"project", "p_q"}, {"camera", ""}, {"card", "01"}}));
  EXPECT_FALSE(c.backupFromPrimary);
  EXPECT_EQ(c.compactTimelapseFolders, true);

  // The same keepParents and classify values now take effect, because only media files are copied.
  s.mediaOnly = true;
  c = jobConfiguration(s, "/media/CARD", "f", "");
  EXPECT_FALSE(c.keepParents);
  EXPECT_TRUE(c.categorize);
}

TEST(JobConfiguration, TheModeDecidesVerificationAndTheRelay) {
  struct Case {
    WorkflowMode mode;
    VerificationMode verification;
    VerificationMode verify;
    // Empty outside the dual mode: the option is left unset there, not set to false.
    std::optional<bool> backupFromPrimary;
  };
  // The safe mode raises quick to sha256 but keeps a stronger choice such as blake3. The quick
  // mode ignores the chosen md5, and the dual mode keeps the choice and turns on the relay.
  for (const auto& c :
       std::vector<Case>{{WorkflowMode::safe, VerificationMode::quick, VerificationMode::sha256, {}},
                         {WorkflowMode::safe, VerificationMode::blake3, VerificationMode::blake3, {}},
                         {WorkflowMode::quick, VerificationMode::md5, VerificationMode::quick, {}},
                         {WorkflowMode::dual, VerificationMode::xxh64, VerificationMode::xxh64, true}}) {
    SavedSettings s;
    s.mode = c.mode;
    s.verification = c.verification;
    auto configuration = jobConfiguration(s, "/s", "f", "");
    EXPECT_EQ(configuration.verify, c.verify) << rawValue(c.mode);
    EXPECT_EQ(configuration.backupFromPrimary, c.backupFromPrimary) << rawValue(c.mode);
  }
}

TEST(JobConfiguration, TheFilterCarriesDatesCategoriesExtensionsAndProxies) {
  SavedSettings s;
  s.modifiedAfter = StorrowCore::dateFromSecondsSince2001(100);
  s.modifiedBefore = StorrowCore::dateFromSecondsSince2001(200);
  // The third name is no known category. It is dropped without an error, and the other two keep
  // their order.
  s.categoryFilter = {"RAW", "视频", "胶片"};
  s.extensionFilter = "ARW";
  s.excludeVideoProxies = true;
  s.filenameTemplate = "{original}";
  auto c = jobConfiguration(s, "/s", "f", "");
  ASSERT_TRUE(c.filter);
  EXPECT_EQ(c.filter->modifiedAfter, s.modifiedAfter);
  EXPECT_EQ(c.filter->modifiedBefore, s.modifiedBefore);
  EXPECT_EQ(c.filter->categories, (std::vector<MediaCategory>{MediaCategory::raw, MediaCategory::video}));
  EXPECT_EQ(c.filter->extensions, std::vector<std::string>{"arw"});
  EXPECT_EQ(c.filter->excludeVideoProxies, true);
  EXPECT_EQ(c.filenameTemplate, "{original}");

  s.categoryFilter = {"胶片"};  // only unknown names: present and empty
  // An empty list is not the same as an absent one, unlike extension text without usable pieces,
  // which gives no list.
  EXPECT_EQ(jobConfiguration(s, "/s", "f", "").filter->categories, std::vector<MediaCategory>{});
}

TEST(JobConfiguration, TheModelUsesItsSettingsUnlessGivenASnapshot) {
  ModelTesting::ModelHarness h;
  auto model = h.make();
  model->setSetting("project", QStringLiteral("现在"));
  // A snapshot replaces the model's settings as a whole, so later changes to them do not reach a
  // job that brings its own.
  SavedSettings snapshot;
  snapshot.project = "当时";
  EXPECT_EQ(model->makeConfiguration("/s", "f", std::nullopt, std::nullopt).templateValues->at("project"), "现在");
  EXPECT_EQ(model->makeConfiguration("/s", "f", snapshot, std::string("DJI")).templateValues->at("project"), "当时");
  EXPECT_EQ(model->makeConfiguration("/s", "f", snapshot, std::string("DJI")).templateValues->at("device"), "DJI");
  // Without a device name the value is empty; the DJI of the call before is not remembered.
  EXPECT_EQ(model->makeConfiguration("/s", "f", snapshot, std::nullopt).templateValues->at("device"), "");
}

}  // namespace
