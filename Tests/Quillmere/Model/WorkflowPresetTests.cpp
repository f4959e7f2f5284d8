// The strict reader of "presets.json", whose settings use the tolerant settings reader.
#include <gtest/gtest.h>

#include "Model/WorkflowPreset.h"
#include "StorrowCore/JsonCoding.h"

using namespace Quillmere;

namespace {

TEST(WorkflowPresetCoding, RoundTripsAndReadsOldSettingsWithDefaults) {
  WorkflowPreset preset{"6F0D1E2A-0000-4000-8000-000000000001", "婚礼双盘", {}};
  preset.settings.mode = WorkflowMode::dual;
  preset.settings.targets = {{"/mnt/a"}, {"/mnt/b"}};
  // Going through dumped text rather than the Json value checks what a file would really hold, the
  // non-ASCII name included.
  EXPECT_EQ(presetsFromJson(StorrowCore::json::parse(presetsToJson({preset}).dump())),
            std::vector<WorkflowPreset>{preset});

  // Only two settings are given. The absent keepParents reads as true, and the stored template
  // gains {device} between {project} and 机位.
  auto old = presetsFromJson(StorrowCore::json::parse(
      R"([{"id":"X","name":"旧","settings":{"mode":"quick","directoryTemplate":"{date}{project}机位{camera}卡号{card}"}}])"));
  ASSERT_EQ(old.size(), 1u);
  EXPECT_EQ(old[0].settings.mode, WorkflowMode::quick);
  EXPECT_TRUE(old[0].settings.keepParents);
  EXPECT_EQ(old[0].settings.directoryTemplate, "{date}{project}{device}机位{camera}卡号{card}");
}

TEST(WorkflowPresetCoding, AMissingKeyOrBadSettingsFailTheWholeFile) {
  // All six texts are valid JSON, so the throw comes from presetsFromJson and not from parse. In
  // the fifth, a good preset precedes the 3, and still no partial list is returned.
  for (const char* text : {R"([{"name":"a","settings":{}}])", R"([{"id":"a","settings":{}}])",
                           R"([{"id":"a","name":"b"}])", R"([{"id":"a","name":"b","settings":{"mode":"fast"}}])",
                           R"([{"id":"a","name":"b","settings":{}}, 3])", R"({"id":"a"})"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(presetsFromJson(StorrowCore::json::parse(text)), StorrowCore::JsonDecodeError);
  }
}

}  // namespace
