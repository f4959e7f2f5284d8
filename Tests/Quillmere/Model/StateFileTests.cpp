// State files: atomic writes, and an unreadable file kept aside before anything replaces it.
#include <gtest/gtest.h>

#include <regex>

#include "Model/StateFile.h"
#include "TempDir.h"

using Quillmere::StateFile;
using TestSupport::readFile;
using TestSupport::TempDir;
using TestSupport::writeFile;

namespace {

// A decoder that rejects any bytes. load() catches the throw and returns false, which it also
// returns for a missing file, so unreadable() is what tells the two cases apart.
void refuse(std::string_view) { throw std::runtime_error("does not decode"); }

// Sorted because directory_iterator gives no fixed order. Comparing the whole list also makes a
// leftover temporary file fail the test.
std::vector<std::string> namesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(StateFile, AMissingFileIsNothingToKeep) {
  TempDir dir;
  StateFile file(dir / "history.json");
  EXPECT_FALSE(file.load(refuse));
  EXPECT_FALSE(file.unreadable());
  auto outcome = file.write("[]");
  EXPECT_FALSE(outcome.error);
  EXPECT_FALSE(outcome.keptAsideAs);
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"history.json"});
  EXPECT_EQ(readFile(dir / "history.json"), "[]");
}

TEST(StateFile, AFileThatDoesNotDecodeIsMovedAsideUnderADatedNameBeforeTheFirstWrite) {
  TempDir dir;
  writeFile(dir / "history.json", "[{\"count\":\"many\"}]");
  StateFile file(dir / "history.json");
  EXPECT_FALSE(file.load(refuse));
  EXPECT_TRUE(file.unreadable());
  EXPECT_EQ(readFile(dir / "history.json"), "[{\"count\":\"many\"}]");  // reading changes nothing

  // The move aside happens here and not in load(): until a write is about to replace the bytes,
  // they stay under their own name.
  auto outcome = file.write("[]");
  ASSERT_TRUE(outcome.keptAsideAs);
  EXPECT_FALSE(outcome.error);
  // regex_match must cover the whole name: the mark sits between stem and extension, so the kept
  // file still ends in .json.
  EXPECT_TRUE(std::regex_match(*outcome.keptAsideAs, std::regex(R"(history-unreadable-\d{8}-\d{6}\.json)")))
      << *outcome.keptAsideAs;
  EXPECT_EQ(readFile(dir / *outcome.keptAsideAs), "[{\"count\":\"many\"}]");
  EXPECT_EQ(readFile(dir / "history.json"), "[]");

  // Only once: the next write simply replaces the new file.
  auto second = file.write("[1]");
  EXPECT_FALSE(second.keptAsideAs);
  EXPECT_EQ(namesIn(dir.path()).size(), 2u);
}

TEST(StateFile, AFileThatCannotBeReadIsKeptAsideToo) {
  TempDir dir;
  // A folder in the file's place makes the read itself fail. The decoder below accepts anything,
  // so unreadable() can't come from decoding here.
  std::filesystem::create_directories(dir / "queue.json" / "inside");
  StateFile file(dir / "queue.json");
  EXPECT_FALSE(file.load([](std::string_view) {}));
  EXPECT_TRUE(file.unreadable());
  auto outcome = file.write("[]");
  ASSERT_TRUE(outcome.keptAsideAs);
  EXPECT_TRUE(std::filesystem::is_directory(dir / *outcome.keptAsideAs / "inside"));
  EXPECT_EQ(readFile(dir / "queue.json"), "[]");
}

TEST(StateFile, ADecodedFileIsSimplyReplaced) {
  TempDir dir;
  writeFile(dir / "settings.json", "{}");
  StateFile file(dir / "settings.json");
  std::string seen;
  EXPECT_TRUE(file.load([&](std::string_view bytes) { seen = bytes; }));
  EXPECT_EQ(seen, "{}");
  EXPECT_FALSE(file.write("{\"a\":1}").keptAsideAs);
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"settings.json"});
}

TEST(StateFile, AFailedWriteNamesThePathAndLeavesNoTemporary) {
  TempDir dir;
  // A plain file as the parent makes the write fail whatever the user's permissions are.
  writeFile(dir / "not-a-folder", "x");
  StateFile file(dir / "not-a-folder" / "queue.json");
  auto outcome = file.write("[]");
  ASSERT_TRUE(outcome.error);
  // rfind with position 0 is a prefix test. The reason after the colon is left unchecked.
  EXPECT_EQ(outcome.error->rfind((dir / "not-a-folder" / "queue.json").string() + "：", 0), 0u) << *outcome.error;
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"not-a-folder"});
}

}  // namespace
