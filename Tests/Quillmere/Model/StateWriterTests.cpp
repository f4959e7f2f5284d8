// The state files written on the model's writer thread: what reaches the disk is what the model
// holds, whichever way the history changed; a failed write is written again once there is room;
// the model's end waits for its saves; a file past its cap is set aside without being parsed.
#include <gtest/gtest.h>

#include <fstream>

#include "ModelHarness.h"
#include "RecordSamples.h"
#include "StorrowCore/JsonCoding.h"

using namespace Quillmere;
using ModelTesting::ModelHarness;
using ModelTesting::readJson;
using TestSupport::readFile;
using TestSupport::writeFile;

namespace {

// After each way of changing it, the saved history is the model's, entry for entry; the writer
// keeps a copy of its own, so each change must reach that copy too.
TEST(StateWriting, TheSavedHistoryIsTheModelsAfterEveryKindOfChange) {
  ModelHarness h;
  // Identifiers as the model writes them (one in any other form is replaced when read).
  const std::string a = "0A0A0A0A-0000-4000-8000-00000000000A", b = "0B0B0B0B-0000-4000-8000-00000000000B",
                    c = "0C0C0C0C-0000-4000-8000-00000000000C", d = "0D0D0D0D-0000-4000-8000-00000000000D";
  // Loaded with a repair at start-up: a job left running reads as interrupted.
  writeFile(h.state() / "history.json",
            historyToJson({ModelTesting::sampleEntry(a, "已完成"), ModelTesting::sampleEntry(b, "进行中"),
                           ModelTesting::sampleEntry(c, "失败")})
                .dump());
  auto model = h.make();
  std::vector<std::pair<const char*, std::function<void()>>> changes{
      {"the start-up repair", [&] { ASSERT_EQ(model->history().at(1).status, "已中断"); }},
      {"a new entry on top", [&] { model->addHistoryEntry(ModelTesting::sampleEntry(d, "进行中")); }},
      {"one entry in the middle",
       [&] {
         model->changeHistoryEntry(b, [&](HistoryEntry& e) {
           e.status = "已完成";
           e.reportPath = "/state/Reports/" + b + "/report.json";
         });
       }},
      {"an identifier no entry has",
       [&] {
         model->changeHistoryEntry("0F0F0F0F-0000-4000-8000-00000000000F", [](HistoryEntry& e) { e.count = 1; });
       }},
      {"the whole list", [&] {
         auto entries = model->history();
         entries.erase(entries.begin() + 1);
         model->setHistory(entries);
       }}};
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    change();
    model->saveHistory();
    model->waitForStateFiles();
    EXPECT_EQ(readJson(h.state() / "history.json"), historyToJson(model->history()));
  }
  ASSERT_EQ(model->history().size(), 3u);
  EXPECT_EQ(model->history()[0].id, d);
  EXPECT_EQ(model->history()[1].id, b);
  EXPECT_EQ(model->history()[1].status, "已完成");
}

// Entries read without an identifier of their own are saved with the ones the model shows (the
// writer's copy is the model's list), and a second start over the same file gives them the
// same identifiers again.
TEST(StateWriting, EntriesReadWithoutAnIdentifierAreSavedWithTheModelsOnes) {
  ModelHarness h;
  auto bare = toJson(ModelTesting::sampleEntry("E-1", "已完成"));
  bare.erase("id");
  auto other = toJson(ModelTesting::sampleEntry("E-2", "失败"));
  other["id"] = "not an identifier";
  const std::string file = StorrowCore::Json::array({bare, other}).dump();
  writeFile(h.state() / "history.json", file);
  auto first = h.make();
  ASSERT_EQ(first->history().size(), 2u);
  const auto ids = std::vector<std::string>{first->history()[0].id, first->history()[1].id};
  first.reset();
  auto second = h.make();
  ASSERT_EQ(second->history().size(), 2u);
  EXPECT_EQ((std::vector<std::string>{second->history()[0].id, second->history()[1].id}), ids);
  second->changeHistoryEntry(ids[1], [](HistoryEntry& e) { e.detail = "changed"; });
  second->saveHistory();
  second->waitForStateFiles();
  EXPECT_EQ(readJson(h.state() / "history.json"), historyToJson(second->history()));
  EXPECT_EQ(readJson(h.state() / "history.json").at(1).at("detail"), "changed");
}

TEST(StateWriting, ManySavesEndWithTheLastStateAndTheModelsEndWaitsForThem) {
  ModelHarness h;
  auto model = h.make();
  std::string typed;
  for (char c : std::string("a label typed key by key")) {
    typed += c;
    model->setSetting("project", QString::fromStdString(typed));
  }
  model.reset();
  EXPECT_EQ(readJson(h.state() / "settings.json").at("project"), typed);
}

// The history could not be written (here: a folder in its place); once another save succeeds,
// the history in memory reaches its file without waiting for the history's next change.
TEST(StateWriting, AFailedWriteIsWrittenAgainOnceAnotherSaveSucceeds) {
  ModelHarness h;
  auto model = h.make();
  std::filesystem::create_directories(h.state() / "history.json");
  model->addHistoryEntry(ModelTesting::sampleEntry("A", "已完成"));
  model->saveHistory();
  model->waitForStateFiles();
  EXPECT_TRUE(model->message().startsWith(QString::fromUtf8("历史保存失败："))) << model->message().toStdString();

  std::filesystem::remove(h.state() / "history.json");
  model->setMessage({});
  model->setSetting("project", QStringLiteral("P"));
  model->waitForStateFiles();
  ASSERT_TRUE(std::filesystem::is_regular_file(h.state() / "history.json"));
  EXPECT_EQ(readJson(h.state() / "history.json"), historyToJson(model->history()));
  EXPECT_TRUE(model->message().isEmpty()) << model->message().toStdString();
}

// Several failures of one moment are all on the message line, each once.
TEST(StateWriting, FailuresOfOneMomentShareTheMessageLine) {
  ModelHarness h;
  auto model = h.make();
  for (const char* file : {"history.json", "queue.json"}) std::filesystem::create_directories(h.state() / file);
  model->setMessage(QString::fromUtf8("3 个文件副本已拷贝，0 个已复核跳过。"));
  for (int round = 0; round < 2; ++round) {
    model->saveHistory();
    model->saveQueue();
    model->waitForStateFiles();
  }
  const auto history = QString::fromStdString("历史保存失败：" + (h.state() / "history.json").string() + "：");
  const auto queue = QString::fromStdString("；队列保存失败：" + (h.state() / "queue.json").string() + "：");
  const auto message = model->message();
  EXPECT_TRUE(message.startsWith(QString::fromUtf8("3 个文件副本已拷贝，0 个已复核跳过。") + history))
      << message.toStdString();
  EXPECT_EQ(message.count(history), 1) << message.toStdString();
  EXPECT_EQ(message.count(queue), 1) << message.toStdString();
}

// A file larger than any real one is refused by its size, even when it would decode, and set
// aside before the next save as any unreadable file is.
TEST(StateFiles, AFilePastItsCapIsSetAsideWithoutBeingParsed) {
  struct Case {
    const char* file;
    std::uint64_t cap;
    char open, close;
    std::function<void(StorrowModel&)> save;
  };
  std::vector<Case> cases{
      {"history.json", kMaxStateFileBytes, '[', ']', [](StorrowModel& m) { m.saveHistory(); }},
      {"settings.json", kMaxSettingsFileBytes, '{', '}',
       [](StorrowModel& m) { m.setSetting("project", QStringLiteral("P")); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    ModelHarness h;
    std::filesystem::create_directories(h.state());
    {
      // Valid JSON: an empty array or object padded with white space past the cap.
      std::ofstream out(h.state() / c.file, std::ios::binary);
      out << c.open;
      std::string spaces(1 << 20, ' ');
      for (std::uint64_t written = 1; written <= c.cap; written += spaces.size()) out << spaces;
      out << c.close;
    }
    auto model = h.make();
    c.save(*model);
    model->waitForStateFiles();
    EXPECT_TRUE(model->message().startsWith(QString::fromUtf8("无法读取的 ") + QString::fromUtf8(c.file)))
        << model->message().toStdString();
    EXPECT_LT(std::filesystem::file_size(h.state() / c.file), 4096u);
  }
}

}  // namespace
