// Turning sources and the settings into queued jobs: the folder a job is queued under is the one
// the preview shows (same cleaned values, same undated template), and what refuses a job.
#include <gtest/gtest.h>

#include "Model/WorkflowPreset.h"
#include "RecordSamples.h"
#include "RunnerHarness.h"
#include "TempDir.h"

using namespace Quillmere;
using namespace RunnerTesting;

namespace {

// Settings that copy to one fresh destination folder of the harness.
SavedSettings toOneDestination(RunnerHarness& r) {
  SavedSettings settings;
  settings.targets = {TargetItem{r.folder("dst").string()}};
  return settings;
}

std::string chineseText(int characters) {
  std::string text;
  for (int i = 0; i < characters; ++i) text += "婚";
  return text;
}

// The process's working folder for one scope, so that a relative path names something real.
struct WorkingFolder {
  explicit WorkingFolder(const std::filesystem::path& path) : previous(std::filesystem::current_path()) {
    std::filesystem::current_path(path);
  }
  ~WorkingFolder() { std::filesystem::current_path(previous); }
  std::filesystem::path previous;
};

std::set<std::string> stateFileNames(const RunnerHarness& r) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(r.h.state())) names.insert(entry.path().filename());
  return names;
}

TEST(Enqueueing, AJobIsQueuedUnderTheFolderThePreviewShows) {
  struct Row {
    const char* name;
    std::function<void(SavedSettings&)> change;
  };
  const std::vector<Row> rows{
      {"the default template", [](SavedSettings&) {}},
      {"undated", [](SavedSettings& s) { s.dated = false; }},
      {"undated without a separator",
       [](SavedSettings& s) {
         s.dated = false;
         s.directoryTemplate = "{date}{project}机位{camera}卡号{card}";
       }},
      {"values to clean",
       [](SavedSettings& s) {
         s.project = "a/b: c";
         s.cameraLabel = "..";
         s.cardLabel = std::string(150, 'k');
       }},
      {"a project of 110 Chinese characters, cut to one name", [](SavedSettings& s) { s.project = chineseText(110); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    RunnerHarness r;
    r.make();
    auto settings = toOneDestination(r);
    settings.project = "婚礼";
    settings.cameraLabel = "A";
    settings.cardLabel = "01";
    row.change(settings);
    r.model->setSettings(settings);
    const auto source = r.folder("EOS_DIGITAL").string();
    r.model->addSource(QString::fromStdString(source));
    ModelTesting::drain(*r.model);
    ASSERT_EQ(r.model->selectedSource().toStdString(), source);

    r.runner->enqueueSelectedSources();
    ASSERT_EQ(r.model->queue().size(), 1u) << r.model->message().toStdString();
    const auto& job = r.model->queue().at(0);
    EXPECT_EQ(job.namespace_, r.model->jobNamespace().toStdString());
    EXPECT_EQ(job.configuration.relativeFolder, job.namespace_);
    EXPECT_EQ(job.status, QueueJob::Status::queued);
    EXPECT_EQ(job.detail, "等待开始");
    ASSERT_TRUE(job.configuration.templateValues);
    EXPECT_EQ(job.configuration.templateValues->at("card"), job.cardLabel);
  }
}

// A folder template with "{device}" and a source not recognised yet: the job is queued only
// once its camera is recognised, with the settings of the moment of the call, and the queue is
// then asked to run; a source already recognised is queued at once.
TEST(Enqueueing, ATemplateWithTheDeviceWaitsForRecognitionThenQueuesAndRuns) {
  RunnerHarness r;
  std::vector<std::string> detected;
  r.h.engine.detectDevices = [&](const std::filesystem::path& source, const std::vector<std::string>& paths,
                                 std::stop_token) {
    detected.push_back(source.string());
    EXPECT_EQ(paths, std::vector<std::string>{"DCIM/IMG_0001.JPG"});
    return DeviceRecognition{{DeviceIdentity{"Canon · EOS R5", "EOS R5", false, "EOS R5"}}};
  };
  r.make();
  r.script = returning({});
  auto settings = toOneDestination(r);
  settings.directoryTemplate = "{device}/{card}";
  settings.cardLabel = "01";
  r.model->setSettings(settings);
  const auto source = r.folder("EOS_DIGITAL");
  TestSupport::writeFile(source / "DCIM" / "IMG_0001.JPG", "jpeg");
  r.model->setQueueEnabled(true);

  r.runner->enqueueSources({QString::fromStdString(source.string())});
  EXPECT_EQ(r.model->message(), "正在识别拍摄设备，完成后按当前设置加入队列…");
  EXPECT_TRUE(r.model->queue().empty());
  settings.cardLabel = "02";  // later edits do not reach the job
  r.model->setSettings(settings);
  ModelTesting::drain(*r.model);
  r.deliver();

  EXPECT_EQ(detected, std::vector<std::string>{source.string()});
  ASSERT_EQ(r.model->queue().size(), 1u) << r.model->message().toStdString();
  const auto& job = r.model->queue().at(0);
  EXPECT_EQ(job.namespace_, "Canon/01");
  ASSERT_TRUE(job.configuration.templateValues);
  EXPECT_EQ(job.configuration.templateValues->at("device"), "Canon");
  EXPECT_EQ(r.model->deviceRecognitions().count(source.string()), 1u);
  EXPECT_EQ(r.engineCalls, 1);  // the queue was asked to run
  EXPECT_EQ(job.status, QueueJob::Status::completed);

  r.runner->enqueueSources({QString::fromStdString(source.string())});
  ASSERT_EQ(r.model->queue().size(), 2u);  // at once, without a second recognition
  EXPECT_EQ(r.model->queue().at(1).namespace_, "Canon/02");
  EXPECT_EQ(detected.size(), 1u);
}

TEST(Enqueueing, RefusesWhatCannotBecomeAJob) {
  struct Row {
    const char* name;
    std::function<void(SavedSettings&)> change;
    std::string source;  // "" for a real folder
    std::string message;
  };
  const std::vector<Row> rows{
      {"no destination", [](SavedSettings& s) { s.targets.clear(); }, "", "请先添加目标目录。"},
      {"dual backup with one destination", [](SavedSettings& s) { s.mode = WorkflowMode::dual; }, "",
       "双盘备份至少需要两个目标目录。"},
      {"a source that is gone", [](SavedSettings&) {}, "/nowhere/DCIM", "数据源不可用：/nowhere/DCIM"},
      {"an unknown placeholder", [](SavedSettings& s) { s.directoryTemplate = "{date}/{lens}"; }, "", "目录模板无效："},
      {"a folder name longer than a file system holds",
       [](SavedSettings& s) {
         s.directoryTemplate = "{date}{project}机位{camera}卡号{card}";
         s.project = chineseText(110);
       },
       "", "目录名称超过 255 字节，请缩短项目名称或标签："},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    RunnerHarness r;
    r.make();
    auto settings = toOneDestination(r);
    row.change(settings);
    r.model->setSettings(settings);
    const auto source = row.source.empty() ? r.folder("CARD").string() : row.source;
    r.runner->enqueueSources({QString::fromStdString(source)});
    EXPECT_TRUE(r.model->queue().empty());
    EXPECT_TRUE(r.model->message().toStdString().starts_with(row.message)) << r.model->message().toStdString();
  }
}

// A path that is not absolute was stored as "file://reldest/", which the reader takes for a
// host: at the next start the queue and the history read as empty, and the next save set them
// aside, so every earlier job vanished from view.
TEST(Enqueueing, RelativePathsAreRefusedAndTheStoredQueueAndHistoryStay) {
  RunnerHarness r;
  r.make();
  r.model->setSettings(toOneDestination(r));
  r.runner->enqueueSources({QString::fromStdString(r.folder("CARD").string())});
  ASSERT_EQ(r.model->queue().size(), 1u) << r.model->message().toStdString();
  r.model->setHistory({ModelTesting::sampleEntry("0E0E0E0E-0000-4000-8000-0000000000E1", "已完成")});
  r.model->saveHistory();
  const auto settings = r.model->settings();

  // A preset with a relative destination, as a hand-written presets.json holds it.
  auto relative = settings;
  relative.targets.push_back(TargetItem{"reldest"});
  r.model->setPresets({WorkflowPreset{"P1", "手写", relative}});
  r.runner->loadPreset(QStringLiteral("P1"));
  EXPECT_EQ(r.model->message(), "目标目录必须是以 / 开头的完整路径：reldest");
  EXPECT_EQ(r.model->settings(), settings);

  // A relative source, although it names a real folder below the working folder.
  {
    WorkingFolder inside(r.h.temp.path());
    r.runner->enqueueSources({QStringLiteral("CARD")});
  }
  EXPECT_EQ(r.model->message(), "数据源必须是以 / 开头的完整路径：CARD");
  ASSERT_EQ(r.model->queue().size(), 1u);
  for (const auto& target : r.model->queue()[0].targets) EXPECT_EQ(target.front(), '/');

  // The next start reads both files whole, and its saves set nothing aside.
  r.model->waitForStateFiles();
  const auto names = stateFileNames(r);
  auto restarted = r.h.make();
  EXPECT_EQ(restarted->queue().size(), 1u);
  EXPECT_EQ(restarted->history(), r.model->history());
  restarted->saveQueue();
  restarted->saveHistory();
  restarted->waitForStateFiles();
  EXPECT_TRUE(restarted->message().isEmpty()) << restarted->message().toStdString();
  EXPECT_EQ(stateFileNames(r), names);
}

}  // namespace
