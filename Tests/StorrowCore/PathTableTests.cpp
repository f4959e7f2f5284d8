// The paths a run keeps per file and destination, as folder and name: each given back as it
// was added, and found again only by an equal path.
#include "pipeline/PathTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using StorrowCore::engine::PathTable;

TEST(PathTable, GivesBackEveryPathAsAddedAndFindsOnlyEqualOnes) {
  // Paths that share a folder, a name, or a start with another, and the edge cases of a split
  // at the last "/".
  const std::vector<std::string> paths = {
      "/d1/job/DCIM/A.JPG",
      "/d1/job/DCIM/B.JPG",
      "/d2/job/DCIM/A.JPG",
      "/d1/job/DCIM/A.JPG.xmp",
      "/d1/job/DCIM/A",
      "/d1/job/DCIMA.JPG",
      "/d1/job/DCIM",
      "/d1/job/DCIM/",
      "A.JPG",
      "",
      "/",
      "/d1/job//A.JPG",
      "/d1/job/DCIM/照片.JPG",
  };
  PathTable table(PathTable::Lookups::kept);
  for (std::size_t i = 0; i < paths.size(); ++i) EXPECT_EQ(table.add(paths[i]), i) << paths[i];
  ASSERT_EQ(table.size(), paths.size());
  for (std::size_t i = 0; i < paths.size(); ++i) {
    EXPECT_EQ(table.path(static_cast<PathTable::Index>(i)), paths[i]);
    EXPECT_EQ(table.find(paths[i]), i) << paths[i];
  }
  // Kept once: adding an equal path again gives the index it has.
  EXPECT_EQ(table.add("/d2/job/DCIM/A.JPG"), 2u);
  EXPECT_EQ(table.size(), paths.size());

  const std::vector<std::string> absent = {
      "/d1/job/DCIM/C.JPG",
      "/d3/job/DCIM/A.JPG",
      "/d1/job/DCIM/a.jpg",
      "/d1/job/DCIM/A.JP",
      "d1/job/DCIM/A.JPG",
      "/d1/job/DCIM//A.JPG",
      "B.JPG",
      "/d1/job/A.JPG",
  };
  for (const std::string& path : absent) EXPECT_FALSE(table.find(path).has_value()) << path;

  // Without lookups the paths stay, and nothing is found any more.
  table.dropLookups();
  EXPECT_FALSE(table.find(paths[0]).has_value());
  EXPECT_EQ(table.path(0), paths[0]);
}

TEST(PathTable, KeepsAndFindsManyPathsAcrossBlocksAndGrowth) {
  // Enough names to fill several blocks and grow the lookups many times over.
  PathTable table(PathTable::Lookups::kept);
  const auto pathOf = [](int i) {
    return "/dest/" + std::to_string(i % 7) + "/" + std::string(static_cast<std::size_t>(i % 300), 'n') +
           std::to_string(i);
  };
  constexpr int count = 60000;
  for (int i = 0; i < count; ++i) ASSERT_EQ(table.add(pathOf(i)), static_cast<PathTable::Index>(i));
  for (int i = 0; i < count; ++i) {
    ASSERT_EQ(table.path(static_cast<PathTable::Index>(i)), pathOf(i));
    ASSERT_EQ(table.find(pathOf(i)), static_cast<PathTable::Index>(i));
  }
  EXPECT_FALSE(table.find(pathOf(count)).has_value());

  // Without lookups, paths are kept as often as added.
  PathTable plain;
  EXPECT_EQ(plain.add("/t/a"), 0u);
  EXPECT_EQ(plain.add("/t/a"), 1u);
  EXPECT_FALSE(plain.find("/t/a").has_value());
  EXPECT_EQ(plain.path(1), "/t/a");
}
