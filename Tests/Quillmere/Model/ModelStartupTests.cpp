// Start-up of the model: the state folder, the settings read and rewritten, the history read
// and repaired in memory, the queue and presets loaded, and the source list last.
#include <gtest/gtest.h>

#include "ModelHarness.h"
#include "RecordSamples.h"
#include "ReportSamples.h"
#include "StorrowCore/JsonCoding.h"

using namespace Quillmere;
using ModelTesting::ModelHarness;
using ModelTesting::readJson;
using StorrowCore::Json;
using TestSupport::readFile;
using TestSupport::writeFile;

namespace {

// Writes state files into a temporary folder, constructs a StorrowModel over them and checks what
// its constructor has loaded, repaired or left alone. The order matters: a file has to be in place
// before the model is made, as it is read during construction. Settings that decode are written
// back in the current form, while history, queue and presets are changed in memory at most.
// Content that does not decode gives defaults or an empty list without a message, and the tests on
// settings, history and queue compare the files afterwards.
TEST(ModelStartup, AnExplicitStateFolderIsUsedAsItIsAndCreated) {
  ModelHarness h;
  auto model = h.make();
  EXPECT_EQ(model->stateURL(), h.state());
  EXPECT_TRUE(std::filesystem::is_directory(h.state()));
  EXPECT_FALSE(std::filesystem::exists(h.state() / "Pellamore"));
  EXPECT_TRUE(model->message().isEmpty());
  // Nothing is written at start-up without a settings file.
  EXPECT_TRUE(std::filesystem::is_empty(h.state()));
}

TEST(ModelStartup, WithoutAFolderTheUsersDataFolderHoldsPellamore) {
  ModelHarness h;
  // Constructed directly because make() passes the state folder explicitly. With nullopt the model
  // asks the service's defaultStateDirectory, which the harness points into the temporary folder.
  StorrowModel model(h.services(), std::nullopt, false);
  EXPECT_EQ(model.stateURL(), h.temp / "data" / "Pellamore");
  EXPECT_TRUE(std::filesystem::is_directory(h.temp / "data" / "Pellamore"));
}

TEST(ModelStartup, AFolderThatCannotBeCreatedOnlySetsTheMessage) {
  ModelHarness h;
  // A regular file stands where a parent folder is needed, so creating the folder fails whatever
  // rights the test runs with.
  writeFile(h.temp / "file", "x");
  StorrowModel model(h.services(), h.temp / "file" / "state", false);
  EXPECT_TRUE(model.message().startsWith(QString::fromUtf8("无法创建设置目录：") +
                                         QString::fromStdString((h.temp / "file" / "state").string() + "：")))
      << model.message().toStdString();
  EXPECT_EQ(model.settings(), SavedSettings{});
  EXPECT_TRUE(model.history().empty());
  EXPECT_TRUE(model.queue().empty());
  // The model stays usable without its folder and still tries to save. The new failure is added
  // after "；", so the first cause remains readable.
  model.saveSettings();
  model.waitForStateFiles();
  // The save's failure follows the folder's on the message line.
  EXPECT_TRUE(model.message().startsWith(QString::fromUtf8("无法创建设置目录：")));
  EXPECT_TRUE(model.message().contains(QString::fromUtf8("；设置保存失败："))) << model.message().toStdString();
}

TEST(ModelStartup, DecodedSettingsAreTakenAndWrittenBackInTheCurrentForm) {
  ModelHarness h;
  // The stored template is an older form without {device}; reading inserts it between {project}
  // and "机位". The key the model does not know disappears when the file is written back, and fields
  // the file lacked, such as keepParents, are added.
  writeFile(h.state() / "settings.json",
            R"({"project":"P","directoryTemplate":"{date}{project}机位{camera}卡号{card}","unknownKey":1})");
  auto model = h.make();
  EXPECT_EQ(model->settings().project, "P");
  EXPECT_EQ(model->settings().directoryTemplate, "{date}{project}{device}机位{camera}卡号{card}");
  EXPECT_TRUE(model->resumeFolder().isEmpty());
  // The rewrite runs in the background, so reading the file before this wait could still find the
  // old form.
  model->waitForStateFiles();
  Json written = readJson(h.state() / "settings.json");
  EXPECT_EQ(written, toJson(model->settings()));
  EXPECT_EQ(written["directoryTemplate"], "{date}{project}{device}机位{camera}卡号{card}");
  EXPECT_TRUE(written.contains("keepParents"));
  EXPECT_FALSE(written.contains("unknownKey"));
}

TEST(ModelStartup, SettingsThatDoNotDecodeLeaveTheDefaultsAndTheFileUntouched) {
  ModelHarness h;
  // The project is valid beside a mode that is not. Nothing is salvaged: the defaults apply to
  // every field, project included.
  const char* bad = R"({"project":"P","mode":"turbo"})";
  writeFile(h.state() / "settings.json", bad);
  auto model = h.make();
  EXPECT_EQ(model->settings(), SavedSettings{});
  // Compared as text, so even a rewrite with the same meaning would fail here.
  EXPECT_EQ(readFile(h.state() / "settings.json"), bad);
  EXPECT_TRUE(model->message().isEmpty());
}

TEST(ModelStartup, HistoryStatusesLeftRunningBecomeInterruptedInMemoryOnly) {
  ModelHarness h;
  std::vector<HistoryEntry> stored;
  // The first two are the states of a task under way. The last one has a trailing space and must
  // stay as it is: the status is compared exactly.
  const char* statuses[] = {"进行中", "等待设备重连", "已完成", "失败", "已终止", "完成（有跳过）", "进行中 "};
  for (const char* status : statuses)
    stored.push_back(ModelTesting::sampleEntry(ModelTesting::sampleIdentifier(stored.size()), status));
  writeFile(h.state() / "history.json", historyToJson(stored).dump());
  auto model = h.make();
  ASSERT_EQ(model->history().size(), stored.size());
  for (std::size_t i = 0; i < stored.size(); ++i) {
    const auto& entry = model->history()[i];
    EXPECT_EQ(entry.id, stored[i].id);  // file order kept
    // Follows the order of the statuses above, whose first two entries are the ones to repair; new
    // statuses belong behind them.
    bool repaired = i < 2;
    EXPECT_EQ(entry.status, repaired ? "已中断" : stored[i].status) << stored[i].status;
    EXPECT_EQ(entry.detail, repaired ? "上次退出时任务未完成，可重新选择源目录复核重试。" : "d");
  }
  // The repair is not saved at start-up, so the file still holds the old statuses.
  EXPECT_EQ(readJson(h.state() / "history.json"), historyToJson(stored));
}

TEST(ModelStartup, MissingCountsAreReadFromTheirReports) {
  ModelHarness h;
  auto reports = h.state() / "Reports";
  // The sample report covers 3 files with 300 bytes in all, which are the values expected for the
  // first entry.
  auto three = ModelTesting::writeSampleReport(reports, "A", 3);
  auto zeroCount = ModelTesting::sampleEntry("A", "已完成");
  zeroCount.count = 0;
  zeroCount.bytes = 0;
  zeroCount.reportPath = three.string();
  // Points at the same readable report but already has a count, so its 7 and 9 must not be
  // replaced by 3 and 300.
  auto counted = zeroCount;
  counted.id = "B";
  counted.count = 7;
  counted.bytes = 9;
  auto noReport = zeroCount;
  noReport.id = "C";
  noReport.reportPath.reset();
  auto unreadable = zeroCount;
  unreadable.id = "D";
  unreadable.reportPath = (reports / "missing" / "report.json").string();
  // A link in place of the report is not followed (the path comes from a file, not from us).
  std::filesystem::create_directories(reports / "E");
  // The link leads to a report that can be read, so a count of 0 for this entry shows that the
  // link was refused and not that reading failed.
  std::filesystem::create_symlink(three, reports / "E" / "report.json");
  auto linked = zeroCount;
  linked.id = "E";
  linked.reportPath = (reports / "E" / "report.json").string();
  writeFile(h.state() / "history.json", historyToJson({zeroCount, counted, noReport, unreadable, linked}).dump());

  auto model = h.make();
  const auto& history = model->history();
  ASSERT_EQ(history.size(), 5u);
  EXPECT_EQ(history[0].count, 3);
  EXPECT_EQ(history[0].bytes, 300);
  EXPECT_EQ(history[1].count, 7);
  EXPECT_EQ(history[1].bytes, 9);
  EXPECT_EQ(history[2].count, 0);
  EXPECT_EQ(history[3].count, 0);
  EXPECT_EQ(history[4].count, 0);
}

TEST(ModelStartup, HistoryThatDoesNotDecodeStartsEmptyWithoutAMessage) {
  ModelHarness h;
  // A count that is text spoils its record, and with it the whole list: the entry before it is not
  // kept either.
  writeFile(h.state() / "history.json", R"([{"id":"A"},{"id":"B","count":"x"}])");
  auto model = h.make();
  EXPECT_TRUE(model->history().empty());
  EXPECT_TRUE(model->message().isEmpty());
}

TEST(ModelStartup, QueueJobsUnderWayLoadAsInterruptedAndTheFileStaysAsItWas) {
  ModelHarness h;
  using Status = QueueJob::Status;
  // The three states of a job under way come first, so the loop below can check them by position;
  // queued and failed have to load unchanged.
  std::vector<QueueJob> stored{ModelTesting::sampleJob(ModelTesting::sampleIdentifier(1), Status::running),
                               ModelTesting::sampleJob(ModelTesting::sampleIdentifier(2), Status::paused),
                               ModelTesting::sampleJob(ModelTesting::sampleIdentifier(3), Status::waitingForMedia),
                               ModelTesting::sampleJob(ModelTesting::sampleIdentifier(4), Status::queued),
                               ModelTesting::sampleJob(ModelTesting::sampleIdentifier(5), Status::failed)};
  writeFile(h.state() / "queue.json", queueToJson(stored).dump());
  auto model = h.make();
  ASSERT_EQ(model->queue().size(), 5u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(model->queue()[i].status, Status::interrupted);
    EXPECT_EQ(model->queue()[i].detail, "上次退出时未完成；恢复会复核已完成文件。");
    // The historyID survives the change to interrupted, so the job keeps its link to the history
    // entry it belongs to.
    EXPECT_EQ(model->queue()[i].historyID, stored[i].historyID);
  }
  EXPECT_EQ(model->queue()[3], stored[3]);
  EXPECT_EQ(model->queue()[4], stored[4]);
  EXPECT_EQ(readJson(h.state() / "queue.json"), queueToJson(stored));
}

TEST(ModelStartup, AQueueOrPresetsFileThatDoesNotDecodeLoadsNothingSilently) {
  ModelHarness h;
  Json job = toJson(ModelTesting::sampleJob(ModelTesting::sampleIdentifier(1), QueueJob::Status::queued));
  Json badStatus = job;
  badStatus["status"] = "sleeping";
  Json noHistory = job;
  noHistory.erase("historyID");
  // A line feed would reach the report folder's name and the checksum files' header.
  Json craftedHistory = job;
  craftedHistory["historyID"] = ModelTesting::sampleIdentifier(2) + "\nabc  ../x";
  // The runner would give every status change to the first of the two.
  Json sameHistory = job;
  // The second job gets an id of its own, which leaves the shared historyID as the clash that
  // rejects the file.
  sameHistory["id"] = "J-second";
  for (const Json& bad : {badStatus, noHistory, craftedHistory, sameHistory}) {
    SCOPED_TRACE(bad.dump());
    // A good job stands first in each file, so an empty queue shows that one bad record rejects
    // them all.
    writeFile(h.state() / "queue.json", Json::array({job, bad}).dump());
    writeFile(h.state() / "presets.json", R"([{"id":"X","name":"a"}])");
    auto model = h.make();
    EXPECT_TRUE(model->queue().empty());
    EXPECT_TRUE(model->presets().empty());
    EXPECT_TRUE(model->message().isEmpty());
  }
}

TEST(ModelStartup, PresetsAreLoadedInFileOrder) {
  ModelHarness h;
  std::vector<WorkflowPreset> stored{{"A", "一", {}}, {"B", "二", {}}};
  // Gives the second preset a setting that differs from the default, so the comparison covers the
  // nested settings as well as order and names.
  stored[1].settings.mode = WorkflowMode::quick;
  writeFile(h.state() / "presets.json", presetsToJson(stored).dump());
  auto model = h.make();
  EXPECT_EQ(model->presets(), stored);
}

TEST(ModelStartup, TheSourceListIsBuiltOnlyWithVolumeWatching) {
  ModelHarness h;
  VolumeValues card{true, true, false, true, 64'000'000'000, 1'000};
  h.volumes->volumes = {MountedVolume{"/media/CARD", "CARD", "U1", card}};
  // The card is mounted in both cases; only the watchVolumes argument decides whether it is listed
  // as a source.
  EXPECT_TRUE(h.make(false)->sources().empty());
  auto watching = h.make(true);
  ASSERT_EQ(watching->sources().size(), 1u);
  EXPECT_EQ(watching->sources()[0], (SourceItem{"/media/CARD", true, 64'000'000'000, 1'000, true}));
  // Nothing is scanned until a source is selected.
  EXPECT_TRUE(watching->selectedSource().isEmpty());
  EXPECT_FALSE(watching->scanning());
}

}  // namespace
