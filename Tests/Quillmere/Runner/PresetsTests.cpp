// The runner's preset actions over a real model and state folder: saving under a typed name
// (the shared name rule), loading into the settings and deleting, each written to "presets.json".
#include <gtest/gtest.h>

#include <fstream>

#include "Model/WorkflowPreset.h"
#include "RunnerHarness.h"
#include "StorrowCore/JsonCoding.h"

using namespace Quillmere;
using namespace RunnerTesting;

namespace {

std::vector<WorkflowPreset> storedPresets(const RunnerHarness& r) {
  r.model->waitForStateFiles();
  std::ifstream in(r.h.state() / "presets.json", std::ios::binary);
  return presetsFromJson(StorrowCore::json::parse(std::string(std::istreambuf_iterator<char>(in), {})));
}

SavedSettings withProject(const char* project) {
  SavedSettings settings;
  settings.project = project;
  return settings;
}

TEST(Presets, SaveLoadAndDeleteChangeTheListAndItsFile) {
  RunnerHarness r;
  r.make();
  r.model->setSettings(withProject("一"));
  r.runner->savePreset(QString::fromUtf8(" 航拍\u3000"));
  ASSERT_EQ(r.model->presets().size(), 1u);
  const auto saved = r.model->presets().at(0);
  EXPECT_EQ(saved.name, "航拍");
  EXPECT_EQ(saved.settings.project, "一");
  EXPECT_EQ(storedPresets(r), r.model->presets());

  // A blank name is refused with a message; the same name again updates in place.
  r.runner->savePreset(QString::fromUtf8("\u3000\n"));
  EXPECT_EQ(r.model->message(), "请输入预设名称。");
  EXPECT_EQ(r.model->presets().size(), 1u);
  r.model->setSettings(withProject("二"));
  r.runner->savePreset(QStringLiteral("航拍"));
  ASSERT_EQ(r.model->presets().size(), 1u);
  EXPECT_EQ(r.model->presets().at(0).id, saved.id);
  EXPECT_EQ(r.model->presets().at(0).settings.project, "二");
  EXPECT_EQ(storedPresets(r), r.model->presets());

  r.model->setSettings(withProject("三"));
  r.model->setResumeFolder(QStringLiteral("2024.05.01/A"));
  r.runner->loadPreset(QString::fromStdString(saved.id));
  EXPECT_EQ(r.model->settings().project, "二");
  EXPECT_EQ(r.model->resumeFolder(), "");

  r.runner->deletePreset(QString::fromStdString(saved.id));
  EXPECT_TRUE(r.model->presets().empty());
  EXPECT_TRUE(storedPresets(r).empty());
}

}  // namespace
