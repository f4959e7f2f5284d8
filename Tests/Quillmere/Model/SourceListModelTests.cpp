// The source list's rows and the file list's category counts: what the sidebar and the chips
// read, computed once per replacement of the list, never in data().
#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "Model/PreviewListModel.h"
#include "Model/SourceListModel.h"
#include "TempDir.h"

namespace Quillmere {
namespace {

using TestSupport::TempDir;

TEST(SourceListModel, RowsShowNameSymbolAndTheSubtitleOfTheLastRebuild) {
  TempDir temp;
  TestSupport::writeFile(temp / "clip.mov", "x");
  std::filesystem::create_directories(temp / "shoot");
  SourceListModel list;
  QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
  list.setItems({
      SourceItem{temp / "clip.mov", false, 0, 0, false},
      SourceItem{temp / "shoot", false, 0, 0, false},
      SourceItem{"/media/u/CARD", true, 64'000'000'000, 1, true},
      SourceItem{"/media/u/DISK", true, 2'000'000'000'000, 1, false},
      SourceItem{"/media/u/EMPTY", true, 0, 0, false},
  });
  struct Row {
    const char* name;
    const char* subtitle;
    const char* symbol;
  };
  const Row rows[] = {
      {"clip.mov", "单个文件", "folder"},           {"shoot", "文件夹 / 存储卷", "folder"},
      {"CARD", "可移动存储 · 64 GB", "sdcard"},     {"DISK", "外接存储 · 2 TB", "externaldrive"},
      {"EMPTY", "外接存储 · 0 B", "externaldrive"},
  };
  for (int row = 0; row < 5; ++row) {
    auto index = list.index(row);
    EXPECT_EQ(list.data(index, SourceListModel::NameRole).toString(), QString::fromUtf8(rows[row].name));
    EXPECT_EQ(list.data(index, SourceListModel::SubtitleRole).toString(), QString::fromUtf8(rows[row].subtitle));
    EXPECT_EQ(list.data(index, SourceListModel::SymbolRole).toString(), QString::fromUtf8(rows[row].symbol));
  }

  // Drawing reads what the rebuild found: the file being gone changes nothing until the next one.
  std::filesystem::remove(temp / "clip.mov");
  std::filesystem::create_directories(temp / "clip.mov");
  EXPECT_EQ(list.data(list.index(0), SourceListModel::SubtitleRole).toString(), QStringLiteral("单个文件"));
  auto items = list.items();
  items.pop_back();
  list.setItems(items);
  EXPECT_EQ(list.data(list.index(0), SourceListModel::SubtitleRole).toString(), QStringLiteral("文件夹 / 存储卷"));
  EXPECT_EQ(list.subtitle(7), QString());
}

PreviewFile fileOf(const char* relative, const char* category) {
  return {std::filesystem::path("/src") / relative, relative, category, 1, {}};
}

TEST(PreviewListModel, CategoryCountsOncePerChangeOfTheList) {
  PreviewListModel list;
  QSignalSpy changed(&list, &PreviewListModel::categoryCountsChanged);
  list.setItems({fileOf("a.arw", "RAW"), fileOf("b.jpg", "JPG"), fileOf("c.arw", "RAW"), fileOf("d.mp4", "视频")});
  const std::map<std::string, int> expected{{"RAW", 2}, {"JPG", 1}, {"视频", 1}};
  EXPECT_EQ(list.categoryCounts(), expected);
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(list.categoryCountsVariant().value(QStringLiteral("RAW")).toInt(), 2);
  // A row's name is its file's last path component, as the file list shows it.
  EXPECT_EQ(list.data(list.index(0), PreviewListModel::NameRole).toString(), QStringLiteral("a.arw"));
  EXPECT_EQ(list.roleNames().value(PreviewListModel::NameRole), QByteArray("name"));
  EXPECT_FALSE(list.categoryCountsVariant().contains(QStringLiteral("声音")));

  // Same counts in other files: no notification; no files: every count gone.
  list.setItems({fileOf("x.arw", "RAW"), fileOf("y.jpg", "JPG"), fileOf("z.arw", "RAW"), fileOf("w.mp4", "视频")});
  EXPECT_EQ(changed.count(), 1);
  list.setItems({});
  EXPECT_TRUE(list.categoryCounts().empty());
  EXPECT_EQ(changed.count(), 2);
}

}  // namespace
}  // namespace Quillmere
