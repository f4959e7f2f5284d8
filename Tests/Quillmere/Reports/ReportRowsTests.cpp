// The packed row list of a report: every row comes back as it went in, in order, whatever texts
// it shares with its neighbours or has of its own, through each way the list is read, copied,
// edited and handed over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReportFixtures.h"
#include "Reports/ReportTypes.h"

using namespace Quillmere;
using ReportTests::row;

namespace {

std::vector<ReportFileInput> rowsReadBack(const ReportRows& rows) {
  std::vector<ReportFileInput> out;
  for (const auto& view : rows) out.push_back(view.copy());
  return out;
}

// A card of `files` files to two destinations, paths long enough to fill several text blocks.
std::vector<ReportFileInput> rowsOfManyFiles(int files) {
  std::vector<ReportFileInput> rows;
  for (int i = 0; i < files; ++i) {
    const std::string name = "DCIM/100MEDIA/素材_" + std::to_string(i) + ".MP4";
    const std::string hash = std::string(56, 'a') + std::to_string(10000000 + i);
    for (const char* disk : {"/media/A/", "/media/B/"})
      rows.push_back(row("/media/CARD/" + name, disk + name, i, "copied", "sha256", hash));
  }
  return rows;
}

}  // namespace

// Rows of every awkward shape, alone and beside neighbours that share their texts.
TEST(ReportRows, EveryRowComesBackAsItWentIn) {
  const std::string longPath = "/media/A/" + std::string(70000, 'x');  // longer than a text block
  struct Case {
    const char* name;
    std::vector<ReportFileInput> rows;
  };
  const Case cases[] = {
      {"none", {}},
      {"absent hash and read source beside an empty one",
       {row("/c/a", "/d/a", 1, "skipped-conflict", "quick", std::nullopt),
        row("/c/a", "/d/a", 1, "copied", "md5", std::string(), std::string())}},
      {"empty texts everywhere", {row("", "", 0, "", "", std::string(), std::string()), row("", "", 0, "", "", {})}},
      {"one file to three disks, the relay reading the first copy",
       {row("/c/视频/A001.MOV", "/d1/视频/A001.MOV", 7, "copied", "xxh64", "0123456789abcdef"),
        row("/c/视频/A001.MOV", "/d2/视频/A001.MOV", 7, "copied", "xxh64", "0123456789abcdef", "/d1/视频/A001.MOV"),
        row("/c/视频/A001.MOV", "/d3/视频/A001.MOV", 7, "copied", "xxh64", "0123456789abcdef", "/d1/视频/A001.MOV")}},
      {"a text shared two rows back only",
       {row("/c/a", "/d/a", 1, "copied", "sha256", "h1"), row("/c/b", "/d/b", 2, "failed", "SHA256", "h2"),
        row("/c/a", "/d/b", 3, "copied", "sha256", "h1")}},
      {"the same text in another field",
       {row("/same", "/same", 1, "copied", "copied", "/same", "/same"), row("/same", "/c", 1, "x", "y", "/c")}},
      {"a text longer than a block, between short ones",
       {row("/c/a", "/d/a", 1, "copied", "md5", "h"), row("/c/a", longPath, 1, "copied", "md5", "h"),
        row("/c/b", longPath, 1, "copied", "md5", "h")}},
      {"many rows over many blocks", rowsOfManyFiles(3000)},
  };
  for (const auto& c : cases) {
    ReportRows rows;
    for (const auto& r : c.rows) rows.push_back(r);
    ASSERT_EQ(rows.size(), c.rows.size()) << c.name;
    EXPECT_EQ(rows.empty(), c.rows.empty()) << c.name;
    EXPECT_EQ(rowsReadBack(rows), c.rows) << c.name;
    const ReportRows& reading = rows;
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      EXPECT_EQ(reading[i], ReportRowView(c.rows[i])) << c.name << " row " << i;
      EXPECT_EQ(reading[i].contentVerified(), c.rows[i].contentVerified()) << c.name << " row " << i;
    }
    EXPECT_EQ(static_cast<std::vector<ReportFileInput>>(rows), c.rows) << c.name;

    const ReportRows copied = rows;
    EXPECT_EQ(rowsReadBack(copied), c.rows) << c.name;
    EXPECT_EQ(copied, rows) << c.name;
    ReportRows moved = std::move(rows);
    EXPECT_EQ(rowsReadBack(moved), c.rows) << c.name;

    std::vector<ReportFileInput> taken;
    moved.takeEach([&taken](const ReportRowView& view) { taken.push_back(view.copy()); });
    EXPECT_EQ(taken, c.rows) << c.name;
    EXPECT_TRUE(moved.empty()) << c.name;
    EXPECT_EQ(rowsReadBack(copied), c.rows) << c.name << ": a copy keeps its own texts";
  }
}

// Rows whose texts differ are told apart, also where only a hash's presence differs.
TEST(ReportRows, ListsWithAnyRowChangedDiffer) {
  const ReportRows base = {row("/c/a", "/d/a", 1, "copied", "md5", "h", "/r")};
  const ReportRows changed[] = {
      {row("/c/b", "/d/a", 1, "copied", "md5", "h", "/r")},
      {row("/c/a", "/d/b", 1, "copied", "md5", "h", "/r")},
      {row("/c/a", "/d/a", 2, "copied", "md5", "h", "/r")},
      {row("/c/a", "/d/a", 1, "skipped", "md5", "h", "/r")},
      {row("/c/a", "/d/a", 1, "copied", "xxh64", "h", "/r")},
      {row("/c/a", "/d/a", 1, "copied", "md5", "", "/r")},
      {row("/c/a", "/d/a", 1, "copied", "md5", {}, "/r")},
      {row("/c/a", "/d/a", 1, "copied", "md5", "h", {})},
      {},
  };
  for (std::size_t i = 0; i < std::size(changed); ++i) EXPECT_NE(base, changed[i]) << "variant " << i;
}

// Editing rows in place, then adding more: each read sees the rows as they are now, and what a
// reader kept from before the edit still reads as it was.
TEST(ReportRows, EditsInPlaceAreReadAndEarlierViewsStayReadable) {
  ReportRows rows = {row("/c/a", "/d/a", 1, "copied", "md5", "h1"), row("/c/a", "/e/a", 1, "copied", "md5", "h1")};
  const ReportRows& reading = rows;
  const ReportRowView& before = reading[1];

  rows[1].algorithm = "blake3";
  rows[1].computedHash.reset();
  for (auto& r : rows) r.bytes += 10;
  rows.push_back(row("/c/b", "/d/b", 5, "failed", "md5", std::nullopt, "/d/a"));

  EXPECT_EQ(rowsReadBack(rows),
            (std::vector<ReportFileInput>{row("/c/a", "/d/a", 11, "copied", "md5", "h1"),
                                          row("/c/a", "/e/a", 11, "copied", "blake3", std::nullopt),
                                          row("/c/b", "/d/b", 5, "failed", "md5", std::nullopt, "/d/a")}));
  EXPECT_EQ(before.copy(), row("/c/a", "/e/a", 1, "copied", "md5", "h1"));

  rows.clear();
  EXPECT_TRUE(rows.empty());
  rows.push_back(row("/c/z", "/d/z", 3, "copied", "md5", "h3"));
  EXPECT_EQ(rowsReadBack(rows), (std::vector<ReportFileInput>{row("/c/z", "/d/z", 3, "copied", "md5", "h3")}));
}
