// Saving the state files: every settings assignment saves, save failures reach the message
// line, unreadable files are kept aside, and the history page's export and retry.
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <regex>

#include "ModelHarness.h"
#include "RecordSamples.h"
#include "StorrowCore/JsonCoding.h"

using namespace Quillmere;
using ModelTesting::ModelHarness;
using ModelTesting::readJson;
using StorrowCore::Json;
using TestSupport::readFile;
using TestSupport::writeFile;

namespace {

// Changes the model's settings, history, queue and presets through its public calls, then compares
// what it holds in memory with the JSON in the state folder and the text on the message line.
// Files are written in the background, so waitForStateFiles() has to come before a file or a
// save's message is checked. The fake panels supply the user's choices from a queue of answers.
// Failures are provoked with real files: a folder in a state file's place, records that do not
// decode, paths that are not absolute, a report that has been removed.
TEST(SettingsAssignment, EveryWaySavesAndClearsTheResumeFolder) {
  ModelHarness h;
  auto model = h.make();
  // The answer is untidy on purpose; the target is stored in its standard form,
  // "/mnt/backup/disk", as the check on targets below shows.
  h.panels->destinationAnswers = {std::filesystem::path("/mnt/backup/./disk/")};
  QSignalSpy settingsSpy(model.get(), &StorrowModel::settingsChanged);
  // The assignments build on one another: each starts from the settings the one before left, and
  // the checks after the loop show that no later way lost an earlier field.
  std::vector<std::pair<const char*, std::function<void()>>> assignments{
      {"whole value",
       [&] {
         auto s = model->settings();
         s.project = "婚礼";
         model->setSettings(s);
       }},
      {"one field by key", [&] { model->setSetting("mediaOnly", true); }},
      {"the pages' map",
       [&] {
         auto map = model->settingsVariant();
         map["cardLabel"] = QStringLiteral("07");
         model->setSettingsVariant(map);
       }},
      {"a destination", [&] { model->chooseDestination(); }},
      {"an edit that changes nothing", [&] { model->setSettings(model->settings()); }},
  };
  for (const auto& [what, assign] : assignments) {
    SCOPED_TRACE(what);
    // Folder and file are put back to their starting state in each round, so every way has to
    // clear the one and write the other by itself. The wait in the round before ensures that no
    // late write brings the removed file back.
    model->setResumeFolder("2024.05.01/CARD");
    std::filesystem::remove(h.state() / "settings.json");
    assign();
    model->waitForStateFiles();
    EXPECT_TRUE(model->resumeFolder().isEmpty());
    // An assertion and not an expectation, because the next line parses the file and would throw
    // if it were absent.
    ASSERT_TRUE(std::filesystem::exists(h.state() / "settings.json"));
    EXPECT_EQ(readJson(h.state() / "settings.json"), toJson(model->settings()));
  }
  EXPECT_EQ(model->settings().project, "婚礼");
  EXPECT_TRUE(model->settings().mediaOnly);
  EXPECT_EQ(model->settings().cardLabel, "07");
  EXPECT_EQ(model->settings().targets, std::vector<TargetItem>{TargetItem{"/mnt/backup/disk"}});
  EXPECT_EQ(settingsSpy.count(), 4);  // the unchanged value notifies nothing
}

TEST(SettingsAssignment, AMapThatDoesNotDecodeChangesNothing) {
  ModelHarness h;
  auto model = h.make();
  model->setResumeFolder("R");
  // "turbo" names no mode, and "yes" below is text where a flag belongs. Each assignment is
  // refused as a whole, so it does not count as an assignment: the resume folder stays and no file
  // appears.
  model->setSetting("mode", QStringLiteral("turbo"));
  model->setSetting("keepParents", QStringLiteral("yes"));
  EXPECT_EQ(model->settings(), SavedSettings{});
  EXPECT_EQ(model->resumeFolder(), "R");
  EXPECT_FALSE(std::filesystem::exists(h.state() / "settings.json"));
}

TEST(SettingsAssignment, ADestinationAlreadyListedIsRefused) {
  ModelHarness h;
  auto model = h.make();
  auto s = model->settings();
  s.targets = {{"/mnt/a"}};
  model->setSettings(s);
  // The first answer is "/mnt/a" spelled differently, so the comparison has to use standard forms.
  // The second, nullopt, is how the fake panel cancels.
  h.panels->destinationAnswers = {std::filesystem::path("/mnt/./a/"), std::nullopt};
  model->chooseDestination();
  EXPECT_EQ(model->message(), "该目录已在目标列表中。");
  EXPECT_EQ(model->settings().targets.size(), 1u);
  // Cleared so that the refusal above cannot hide whether the cancelled panel says anything.
  model->setMessage({});
  model->chooseDestination();  // cancelled
  EXPECT_TRUE(model->message().isEmpty());
  ASSERT_EQ(h.panels->shown.size(), 2u);
  EXPECT_EQ(h.panels->shown[0].first, "选择主盘、备份盘或已挂载的 NAS 目录");
  EXPECT_EQ(h.panels->shown[0].second, "添加目标");
}

// Each save's failure keeps the new value in memory and names the file on the message line.
TEST(StateSaving, FailuresReachTheMessageLineWithTheirPrefix) {
  struct Case {
    const char* file;
    const char* prefix;
    std::function<void(StorrowModel&)> save;
  };
  std::vector<Case> cases{
      {"settings.json", "设置保存失败：", [](StorrowModel& m) { m.setSetting("project", QStringLiteral("P")); }},
      {"history.json", "历史保存失败：",
       [](StorrowModel& m) {
         m.setHistory({ModelTesting::sampleEntry("H", "已完成")});
         m.saveHistory();
       }},
      {"queue.json", "队列保存失败：",
       [](StorrowModel& m) {
         m.setQueue({ModelTesting::sampleJob("H", QueueJob::Status::queued)});
         m.saveQueue();
       }},
      {"presets.json", "预设保存失败：",
       [](StorrowModel& m) {
         m.setPresets({WorkflowPreset{"A", "a", {}}});
         m.savePresets();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // Each case has its own harness, because messages can be joined on one line and a failure left
    // from the case before would spoil the startsWith check.
    ModelHarness h;
    auto model = h.make();
    // Made after start-up, so the file was never read: a plain write failure.
    std::filesystem::create_directories(h.state() / c.file);
    c.save(*model);
    model->waitForStateFiles();
    // The expected text ends at the colon after the path. What follows is the reason for the
    // failure, whose wording is left open here.
    auto expected = QString::fromUtf8(c.prefix) + QString::fromStdString((h.state() / c.file).string() + "：");
    EXPECT_TRUE(model->message().startsWith(expected)) << model->message().toStdString();
  }
}

TEST(StateSaving, AnUnreadableFileIsKeptAsideBeforeTheFirstSaveAndTheMessageSaysSo) {
  struct Case {
    const char* file;
    const char* content;
    std::function<void(StorrowModel&)> save;
  };
  // Each content is well-formed JSON whose records do not decode, for example a count written as
  // the text "3". It is therefore the decoding that fails and not the parser, and the user's data
  // is still worth keeping.
  std::vector<Case> cases{
      {"settings.json", R"({"mode":"turbo","project":"keep me"})",
       [](StorrowModel& m) { m.setSetting("project", QStringLiteral("P")); }},
      {"history.json", R"([{"id":"A","count":"3"}])", [](StorrowModel& m) { m.saveHistory(); }},
      {"queue.json", R"([{"id":"A"}])", [](StorrowModel& m) { m.saveQueue(); }},
      {"presets.json", R"([{"id":"A","name":"n"}])", [](StorrowModel& m) { m.savePresets(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    ModelHarness h;
    writeFile(h.state() / c.file, c.content);
    auto model = h.make();
    // Start-up says nothing about the unreadable file; it is moved aside, and the message set,
    // when a save is about to replace it.
    EXPECT_TRUE(model->message().isEmpty());
    c.save(*model);
    model->waitForStateFiles();
    std::smatch match;
    // Held in a named string because the match results point into it and are read after the regex
    // call.
    std::string message = model->message().toStdString();
    std::string stem = std::filesystem::path(c.file).stem().string();
    // The first group captures the new file name, for example "queue-unreadable-" with eight
    // digits, a hyphen, six digits and ".json", so the copy can be opened below. The stamp comes
    // from the clock, so only its shape can be checked.
    ASSERT_TRUE(std::regex_match(message, match,
                                 std::regex("无法读取的 " + std::string(c.file) + " 已另存为 (" + stem +
                                            R"(-unreadable-\d{8}-\d{6}\.json)，新内容已写入原文件。)")))
        << message;
    // Compared as text and not as JSON: the old file has to survive byte for byte.
    EXPECT_EQ(readFile(h.state() / match[1].str()), c.content);
    EXPECT_NE(readFile(h.state() / c.file), c.content);
    StorrowCore::json::parse(readFile(h.state() / c.file));  // a whole new file
  }
}

TEST(HistoryRetry, QueuesARepeatWithItsOwnIdentifiersAndShowsTheQueue) {
  ModelHarness h;
  // Only this disk is listed as a volume, so the other paths of the job fall back on the fake's
  // plain mounts, "/" and "/proc". That gives the three outcomes checked below.
  h.volumes->volumes.push_back(MountedVolume{"/mnt/primary", "primary", "P-1", std::nullopt});
  auto model = h.make();
  auto entry = ModelTesting::sampleEntry("H1", "失败");
  entry.configuration = ModelTesting::sampleConfiguration();
  model->setHistory({entry});
  // Both forms of retry are used, by identifier and by entry, and each adds a job of its own; a
  // repeat of the same entry is not refused as a duplicate.
  model->retry(QStringLiteral("H1"));
  model->retry(entry);
  ASSERT_EQ(model->queue().size(), 2u);
  const auto& first = model->queue()[0];
  const auto& second = model->queue()[1];
  EXPECT_NE(first.id, second.id);
  // Distinct values matter beyond this session: a queue file in which two jobs share a historyID
  // loads as empty at the next start.
  EXPECT_NE(first.historyID, second.historyID);
  EXPECT_NE(first.historyID, "H1");
  EXPECT_EQ(first.configuration, *entry.configuration);
  EXPECT_EQ(first.status, QueueJob::Status::queued);
  EXPECT_EQ(first.detail, "等待开始");
  EXPECT_EQ(first.source, entry.source);
  EXPECT_EQ(first.targets, entry.targets);
  EXPECT_EQ(first.namespace_, entry.namespace_);
  // The joined text is empty only if all three labels are, so one check covers them.
  EXPECT_EQ(first.cameraLabel + first.cardLabel + first.project, "");
  // The volumes are recorded as enqueueing records them: the disk mounted now, the system's
  // disk for a plain folder, and nothing for a card whose mount folder is away.
  EXPECT_FALSE(first.sourceVolumePath || first.sourceVolumeUUID);
  EXPECT_EQ(first.targetVolumeUUIDs, (std::map<std::string, std::string>{{"/mnt/primary", "P-1"}}));
  // The deepest mount above "/mnt/backup 2" is "/", because "/mnt/primary" differs in its last
  // folder. The fake gives "/" no UUID, so this target appears among the paths but not among the
  // UUIDs above.
  EXPECT_EQ(first.targetVolumePaths,
            (std::map<std::string, std::string>{{"/mnt/primary", "/mnt/primary"}, {"/mnt/backup 2", "/"}}));
  EXPECT_EQ(model->page(), StorrowModel::WorkspacePage::Queue);
  model->waitForStateFiles();
  EXPECT_EQ(model->message(), "已按原任务规则加入队列。开始后会复核完整文件，未完成文件从头拷贝。");
  EXPECT_EQ(readJson(h.state() / "queue.json"), queueToJson(model->queue()));
  // A retry adds the job but does not switch the queue on; starting it stays with the user.
  EXPECT_FALSE(model->queueEnabled());
}

TEST(HistoryRetry, AnEntryWithoutConfigurationCopiesTheWholeFolderWithSha256) {
  ModelHarness h;
  auto model = h.make();
  model->retry(ModelTesting::sampleEntry("H1", "失败"));
  ASSERT_EQ(model->queue().size(), 1u);
  // Fields not set here are expected to keep the defaults of CopyConfiguration, since the whole
  // value is compared at the end.
  StorrowCore::CopyConfiguration expected;
  expected.source = "/media/alice/CARD";
  expected.destinations = {"/mnt/primary"};
  expected.relativeFolder = "2024.05.01/CARD";
  expected.mediaOnly = false;
  expected.keepParents = true;
  expected.categorize = false;
  expected.verify = StorrowCore::VerificationMode::sha256;
  expected.compactTimelapseFolders = true;
  EXPECT_EQ(model->queue()[0].configuration, expected);
}

TEST(HistoryRetry, AFailedQueueSaveKeepsItsMessage) {
  ModelHarness h;
  auto model = h.make();
  std::filesystem::create_directories(h.state() / "queue.json");
  model->retry(ModelTesting::sampleEntry("H1", "失败"));
  model->waitForStateFiles();
  EXPECT_EQ(model->queue().size(), 1u);
  // The job is queued in memory only, and the message says both.
  EXPECT_TRUE(model->message().startsWith(QString::fromUtf8("已按原任务规则加入队列。")));
  // Searched for anywhere in the message, because the save fails after retry has set its own text
  // and is added behind it.
  EXPECT_TRUE(model->message().contains(QString::fromUtf8("队列保存失败：") +
                                        QString::fromStdString((h.state() / "queue.json").string())))
      << model->message().toStdString();
  EXPECT_EQ(model->page(), StorrowModel::WorkspacePage::Queue);
}

// A path that is not absolute is written "file://reldest/", which the reader takes for a host:
// the whole queue read as empty at the next start and was set aside at the next save.
TEST(RelativePaths, AreRefusedWithTheirMessageAndNeverReachAStateFile) {
  ModelHarness h;
  // Reading drops just the relative target: the project and "/mnt/backup" survive, and the cleaned
  // list is written back at start-up.
  writeFile(h.state() / "settings.json", R"({"project":"P","targets":[{"path":"reldest"},{"path":"/mnt/backup"}]})");
  auto model = h.make();
  EXPECT_EQ(model->message(), "目标目录必须是以 / 开头的完整路径：reldest");
  EXPECT_EQ(model->settings().project, "P");
  ASSERT_EQ(model->settings().targets.size(), 1u);
  EXPECT_EQ(model->settings().targets[0].path, "/mnt/backup");
  model->waitForStateFiles();
  EXPECT_EQ(readJson(h.state() / "settings.json")["targets"], Json::parse(R"([{"path":"/mnt/backup"}])"));

  const auto settings = model->settings();
  model->setMessage({});
  // Assigning is stricter than reading: one relative path refuses the whole new list, although
  // "/mnt/backup" in it is valid, and neither memory nor file changes.
  model->setSetting("targets", QVariantList{QVariantMap{{"path", "/mnt/backup"}}, QVariantMap{{"path", "disk2"}}});
  EXPECT_EQ(model->message(), "目标目录必须是以 / 开头的完整路径：disk2");
  EXPECT_EQ(model->settings(), settings);
  model->waitForStateFiles();
  EXPECT_EQ(readJson(h.state() / "settings.json"), toJson(settings));

  // A hand-edited history entry, retried.
  struct Case {
    std::string source;
    std::vector<std::string> targets;
    const char* message;
  };
  // In the second case one good target does not save the entry. The messages quote the path as it
  // was written, trailing slash included.
  const std::vector<Case> cases{
      {"CARD", {"/mnt/primary"}, "数据源必须是以 / 开头的完整路径：CARD"},
      {"/media/alice/CARD", {"/mnt/primary", "reldest/"}, "目标目录必须是以 / 开头的完整路径：reldest/"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // The sample entry carries no configuration, so retry has to build one from the source and
    // targets set here.
    auto entry = ModelTesting::sampleEntry("H1", "失败");
    entry.source = c.source;
    entry.targets = c.targets;
    model->retry(entry);
    EXPECT_EQ(model->message(), c.message);
    EXPECT_TRUE(model->queue().empty());
    // Without the wait a missing file would prove nothing, as a write could still be under way.
    model->waitForStateFiles();
    EXPECT_FALSE(std::filesystem::exists(h.state() / "queue.json"));
  }
}

TEST(HistoryExport, CopiesTheReportWhereTheUserChoosesAndReportsFailures) {
  ModelHarness h;
  auto model = h.make();
  auto entry = ModelTesting::sampleEntry("1F0C7A52-6B1E-4E0E-9C58-3D4A0B2B9F11", "已完成");

  // An entry without a report path is turned away before a panel opens.
  model->exportHistory(entry);
  EXPECT_EQ(model->message(), "该任务没有可导出的校验报告。");
  EXPECT_TRUE(h.panels->shown.empty());

  const auto report = h.state() / "Reports" / entry.id / "report.json";
  writeFile(report, "{\"report\":1}");
  // The destination already holds a file, so the export below also shows that an existing file is
  // replaced.
  writeFile(h.temp / "out" / "copy.json", "old");
  entry.reportPath = report.string();
  model->setMessage({});
  // No save answer has been queued, which the fake panel treats as a cancel; that leaves the
  // message empty and "old" in place.
  model->exportHistory(entry);  // cancelled
  EXPECT_TRUE(model->message().isEmpty());
  ASSERT_EQ(h.panels->shown.size(), 1u);
  // The proposed name takes the first eight characters of the identifier, so "1F0C7A52-6B1E-…"
  // gives "1F0C7A52".
  EXPECT_EQ(h.panels->shown[0], (std::pair<std::string, std::string>{"导出校验报告", "Fennoway-1F0C7A52.json"}));

  h.panels->saveAnswers = {h.temp / "out" / "copy.json"};
  model->exportHistory(entry);
  EXPECT_TRUE(model->message().isEmpty());
  EXPECT_EQ(readFile(h.temp / "out" / "copy.json"), "{\"report\":1}");

  // The entry still names the report, but the file is gone. The message names the report and not
  // the chosen destination, and no empty file is left at that destination.
  std::filesystem::remove(report);
  h.panels->saveAnswers = {h.temp / "out" / "again.json"};
  model->exportHistory(entry);
  EXPECT_TRUE(
      model->message().startsWith(QString::fromUtf8("报告导出失败：") + QString::fromStdString(report.string() + "：")))
      << model->message().toStdString();
  EXPECT_FALSE(std::filesystem::exists(h.temp / "out" / "again.json"));
}

}  // namespace
