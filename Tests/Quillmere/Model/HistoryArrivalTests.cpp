// A history too long to read while the window opens: it arrives a moment after the start,
// below whatever the user's actions added meanwhile, repaired, and no save made before it
// arrived writes a shorter file.
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "Model/HistoryLoading.h"
#include "ModelHarness.h"
#include "RecordSamples.h"
#include "ReportSamples.h"

using namespace Quillmere;
using ModelTesting::ModelHarness;
using ModelTesting::readJson;
using TestSupport::readFile;
using TestSupport::writeFile;

namespace {

// Entries with their whole configuration, enough of them to be read beside the window.
std::vector<HistoryEntry> longArrivingHistory() {
  std::vector<HistoryEntry> entries;
  for (std::size_t i = 0; i < 600; ++i) {
    auto entry = ModelTesting::sampleEntry(ModelTesting::sampleIdentifier(i), "已完成");
    entry.configuration = ModelTesting::sampleConfiguration();
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::string writeArrivingHistory(const ModelHarness& h, const std::vector<HistoryEntry>& entries) {
  auto bytes = historyToJson(entries).dump();
  EXPECT_GT(bytes.size(), kHistoryReadAtOnceBytes);
  writeFile(h.state() / "history.json", bytes);
  return bytes;
}

std::vector<std::string> arrivedIdentifiers(const std::vector<HistoryEntry>& entries) {
  std::vector<std::string> out;
  for (const auto& entry : entries) out.push_back(entry.id);
  return out;
}

TEST(HistoryArrival, ALongHistoryArrivesAfterTheStartInFileOrderAndRepaired) {
  ModelHarness h;
  auto stored = longArrivingHistory();
  stored[1].status = "进行中";
  stored[2].status = "等待设备重连";
  stored[3].count = 0;
  stored[3].bytes = 0;
  stored[3].reportPath = ModelTesting::writeSampleReport(h.state() / "Reports", stored[3].id, 5).string();
  const auto bytes = writeArrivingHistory(h, stored);

  auto model = h.make();
  QSignalSpy replaced(model.get(), &StorrowModel::historyReplaced);
  // The window's thread has not waited for the file.
  EXPECT_TRUE(model->history().empty());
  ModelTesting::drain(*model);
  EXPECT_EQ(replaced.count(), 1);
  ASSERT_EQ(model->history().size(), stored.size());
  EXPECT_EQ(arrivedIdentifiers(model->history()), arrivedIdentifiers(stored));
  EXPECT_EQ(model->history()[0], stored[0]);
  EXPECT_EQ(model->history()[1].status, "已中断");
  EXPECT_EQ(model->history()[1].detail, "上次退出时任务未完成，可重新选择源目录复核重试。");
  EXPECT_EQ(model->history()[2].status, "已中断");
  EXPECT_EQ(model->history()[3].count, 5);
  EXPECT_EQ(model->history()[3].bytes, 500);
  // As with a short history the repair stays in memory until the next save, which writes it.
  EXPECT_EQ(readFile(h.state() / "history.json"), bytes);
  model->saveHistory();
  model->waitForStateFiles();
  EXPECT_EQ(readJson(h.state() / "history.json"), historyToJson(model->history()));
  EXPECT_EQ(readJson(h.state() / "history.json")[1]["status"], "已中断");
}

TEST(HistoryArrival, AnEntryAddedBeforeTheRestArrivedIsKeptOnceAndOnTop) {
  struct Row {
    const char* what;
    bool resumesAFileEntry;  // a resumed job carries the identifier of its entry in the file
  } rows[] = {{"a new job", false}, {"a resumed job", true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    ModelHarness h;
    const auto stored = longArrivingHistory();
    const auto bytes = writeArrivingHistory(h, stored);
    auto model = h.make();
    auto added = ModelTesting::sampleEntry(row.resumesAFileEntry ? stored[7].id : ModelTesting::sampleIdentifier("new"),
                                           "进行中");
    model->addHistoryEntry(added);
    model->changeHistoryEntry(added.id, [](HistoryEntry& entry) { entry.status = "已完成"; });
    model->saveHistory();
    auto expected = stored;
    if (row.resumesAFileEntry) expected.erase(expected.begin() + 7);
    added.status = "已完成";
    expected.insert(expected.begin(), added);
    // The save waits for the file's entries: the file is never cut down to the one new entry,
    // and the save is written from the writer's own copy once they are there.
    EXPECT_EQ(readFile(h.state() / "history.json"), bytes);
    model->waitForStateFiles();
    EXPECT_EQ(readJson(h.state() / "history.json"), historyToJson(expected));
    EXPECT_EQ(arrivedIdentifiers(model->history()), arrivedIdentifiers(expected));
    EXPECT_EQ(model->history(), expected);
    // Later changes find the arrived entries in both copies.
    model->changeHistoryEntry(stored[20].id, [](HistoryEntry& entry) { entry.detail = "changed"; });
    model->saveHistory();
    model->waitForStateFiles();
    EXPECT_EQ(readJson(h.state() / "history.json"), historyToJson(model->history()));
  }
}

TEST(HistoryArrival, TheModelsEndWaitsForTheHistoryBeforeWritingASaveThatWaited) {
  ModelHarness h;
  const auto stored = longArrivingHistory();
  writeArrivingHistory(h, stored);
  auto added = ModelTesting::sampleEntry(ModelTesting::sampleIdentifier("quit"), "已完成");
  {
    auto model = h.make();
    model->addHistoryEntry(added);
    model->saveHistory();
  }
  auto expected = stored;
  expected.insert(expected.begin(), added);
  EXPECT_EQ(readJson(h.state() / "history.json"), historyToJson(expected));
}

TEST(HistoryArrival, ALongHistoryThatDoesNotDecodeIsSetAsideBeforeTheNextSave) {
  ModelHarness h;
  auto json = historyToJson(longArrivingHistory());
  json.push_back(StorrowCore::Json{{"id", "B"}, {"count", "x"}});
  const auto bytes = json.dump();
  writeFile(h.state() / "history.json", bytes);
  auto model = h.make();
  ModelTesting::drain(*model);
  EXPECT_TRUE(model->history().empty());
  EXPECT_TRUE(model->message().isEmpty());

  auto added = ModelTesting::sampleEntry(ModelTesting::sampleIdentifier("after"), "已完成");
  model->addHistoryEntry(added);
  model->saveHistory();
  model->waitForStateFiles();
  EXPECT_EQ(readJson(h.state() / "history.json"), historyToJson({added}));
  std::size_t keptAside = 0;
  for (const auto& file : std::filesystem::directory_iterator(h.state()))
    if (file.path().filename() != "history.json" && readFile(file.path()) == bytes) ++keptAside;
  EXPECT_EQ(keptAside, 1u);
  EXPECT_FALSE(model->message().isEmpty());
}

}  // namespace
