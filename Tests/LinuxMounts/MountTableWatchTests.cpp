// The watch reads its table from its own descriptor: a real file stands in for the kernel's
// table here (the live table, woken by the kernel, is exercised by the watcher's and the
// model's tests in a private mount namespace).
#include <gtest/gtest.h>

#include <fstream>

#include "LinuxMounts/MountTableWatch.h"
#include "TempDir.h"

using namespace LinuxMounts;

namespace {

std::string line(int id, const char* point) {
  return std::to_string(id) + " 29 8:33 / " + point + " rw,nosuid shared:66 - vfat /dev/sdc1 rw\n";
}

// Rewrites the file in place, so the watch's open descriptor sees the new text.
void rewrite(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
}

TEST(MountTableWatch, ReportsOnlyWhatChangedAfterTheBaseline) {
  TestSupport::TempDir dir;
  auto table = dir / "mountinfo";
  rewrite(table, line(1, "/") + line(20, "/media/OLD"));
  MountTableWatch watch(table, [](const std::filesystem::path& p) { return p.parent_path() == "/media"; });
  ASSERT_TRUE(watch.open());
  EXPECT_GE(watch.fd(), 0);
  EXPECT_TRUE(watch.takeChanges().empty()) << "the baseline is no change";

  rewrite(table, line(1, "/") + line(20, "/media/OLD") + line(21, "/media/CARD"));
  auto changes = watch.takeChanges();
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].kind, MountChange::Kind::mounted);
  EXPECT_EQ(changes[0].entry.mountPoint, "/media/CARD");
  EXPECT_EQ(changes[0].entry.source, "/dev/sdc1");
  EXPECT_TRUE(watch.takeChanges().empty()) << "a change is reported once";

  rewrite(table, line(1, "/") + line(21, "/media/CARD"));
  changes = watch.takeChanges();
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].kind, MountChange::Kind::unmounted);
  EXPECT_EQ(changes[0].entry.mountPoint, "/media/OLD");
}

TEST(MountTableWatch, WithoutATableThereIsNothingToWatch) {
  TestSupport::TempDir dir;
  MountTableWatch watch(dir / "none", [](const std::filesystem::path&) { return true; });
  EXPECT_FALSE(watch.open());
  EXPECT_FALSE(watch.isOpen());
  EXPECT_TRUE(watch.takeChanges().empty());
  // A folder opens but cannot be read as a table.
  MountTableWatch folder(dir.path(), [](const std::filesystem::path&) { return true; });
  EXPECT_FALSE(folder.open());
  EXPECT_FALSE(folder.isOpen());
}

}  // namespace
