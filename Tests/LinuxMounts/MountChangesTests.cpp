// The difference between two readings of the mount table: which mount points count, what a
// remount, an unmount and mount again, and a mount over another come to, and that a change
// carries the mount it is about.
#include <gtest/gtest.h>

#include "LinuxMounts/MountChanges.h"

using namespace LinuxMounts;

namespace {

MountEntry mount(int id, const std::filesystem::path& point, unsigned minor = 1, std::string options = "rw") {
  MountEntry entry;
  entry.mountId = id;
  entry.parentId = 1;
  entry.major = 8;
  entry.minor = minor;
  entry.mountPoint = point;
  entry.options = std::move(options);
  entry.fsType = "vfat";
  return entry;
}

using Kind = MountChange::Kind;

// The changes as "+/media/A" and "-/media/A" for compact tables.
std::vector<std::string> brief(const std::vector<MountChange>& changes) {
  std::vector<std::string> out;
  for (const auto& c : changes) {
    std::string line = c.kind == Kind::mounted ? "+" : "-";
    line += c.entry.mountPoint.string();
    out.push_back(std::move(line));
  }
  return out;
}

TEST(MountChanges, CountOnlyNewVisibleMountsOfTheChosenMountPoints) {
  auto underMedia = [](const std::filesystem::path& p) { return p.parent_path() == "/media"; };
  const std::vector<MountEntry> base{mount(1, "/"), mount(20, "/media/A")};
  struct Case {
    const char* what;
    std::vector<MountEntry> after;
    std::vector<std::string> changes;
  };
  const std::vector<Case> cases{
      {"the same table", base, {}},
      {"remounted with other options: the same mount", {mount(1, "/"), mount(20, "/media/A", 1, "ro")}, {}},
      {"a new card", {mount(1, "/"), mount(20, "/media/A"), mount(21, "/media/B")}, {"+/media/B"}},
      {"unmounted and mounted again between readings",
       {mount(1, "/"), mount(22, "/media/A")},
       {"-/media/A", "+/media/A"}},
      {"another disk under the same, reused mount id",
       {mount(1, "/"), mount(20, "/media/A", 2)},
       {"-/media/A", "+/media/A"}},
      {"mounted over", {mount(1, "/"), mount(20, "/media/A"), mount(23, "/media/A")}, {"-/media/A", "+/media/A"}},
      {"gone", {mount(1, "/")}, {"-/media/A"}},
      {"outside the chosen points",
       {mount(1, "/"), mount(20, "/media/A"), mount(24, "/srv/C"), mount(25, "/media/A/x")},
       {}},
  };
  for (const auto& c : cases) EXPECT_EQ(brief(mountChanges(base, c.after, underMedia)), c.changes) << c.what;
}

TEST(MountChanges, CarryTheMountTheyAreAbout) {
  auto all = [](const std::filesystem::path&) { return true; };
  std::vector<MountEntry> before{mount(20, "/media/A", 1)};
  std::vector<MountEntry> after{mount(21, "/media/A", 2), mount(22, "/media/B", 3)};
  auto changes = mountChanges(before, after, all);
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_EQ(changes[0], (MountChange{Kind::unmounted, before[0]}));
  EXPECT_EQ(changes[1], (MountChange{Kind::mounted, after[0]}));
  EXPECT_EQ(changes[2], (MountChange{Kind::mounted, after[1]}));
  // Uncovering a mount that was mounted over shows the lower one again, with its own device.
  std::vector<MountEntry> stacked{mount(20, "/media/A", 1), mount(23, "/media/A", 4)};
  auto uncovered = mountChanges(stacked, before, all);
  ASSERT_EQ(uncovered.size(), 2u);
  EXPECT_EQ(uncovered[1], (MountChange{Kind::mounted, before[0]}));
}

}  // namespace
