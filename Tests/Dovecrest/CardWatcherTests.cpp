// The watcher on a mount table file with real volume folders: only mounts after the baseline
// below the media roots count, each card starts the application once per mount, a remount is
// no new mount, and a failed start writes the one log line and the watcher goes on.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "CardWatcher.h"
#include "DetachedLauncher.h"
#include "StubLaunches.h"
#include "TempDir.h"

using namespace Dovecrest;
using namespace DovecrestTesting;
using LinuxMounts::DiskBus;

namespace {

// The id serves twice in the written line, as mount id and as minor device number, so a new id
// means a new mount on a new device, and the same id with other options means a remount.
struct Mount {
  int id;
  std::filesystem::path point;
  const char* source;
  const char* options = "rw,nosuid";
};

// Mount 20 on CARD becomes "20 1 0:20 / <media>/CARD rw,nosuid - vfat /dev/sdb1 rw", a child of
// the root mount with id 1 that heads each table. The point is written as it is, while the kernel
// escapes spaces in this format, so the paths must have none.
std::string table(const std::vector<Mount>& mounts) {
  std::string text = "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n";
  for (const auto& m : mounts)
    text += std::to_string(m.id) + " 1 0:" + std::to_string(m.id) + " / " + m.point.string() + " " + m.options +
            " - vfat " + m.source + " rw\n";
  return text;
}

// The stream is flushed and closed on return, so the new table is complete on disk before the test
// calls handleTableChange().
void rewrite(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
}

// Nothing is mounted here: the folders are real, but the table text alone says which of them are
// mounts. A test writes its first table before open(), since the constructor sets the table's path
// without creating the file.
class CardWatcherOnATable : public ::testing::Test {
 protected:
  CardWatcherOnATable() {
    std::filesystem::create_directories(media / "CARD/DCIM");
    std::filesystem::create_directories(media / "STICK/Documents");
    std::filesystem::create_directories(media / "SLOT");
    std::filesystem::create_directories(media / "DISK/DCIM");
    std::filesystem::create_directories(dir / "srv/OUTSIDE/DCIM");
    installStub(application);
    seams.mountTable = dir / "mountinfo";
    seams.mediaRoots = {media};
    // The bus by the mount's source, as udev would tell it for such devices.
    seams.diskBus = [](const LinuxMounts::MountEntry& entry) {
      // A source that is not listed, such as the root line's /dev/sda1, has no bus.
      static const std::map<std::string, DiskBus> buses{
          {"/dev/sdb1", DiskBus::usb}, {"/dev/mmcblk0p1", DiskBus::mmc}, {"/dev/sda2", DiskBus::other}};
      auto it = buses.find(entry.source);
      return it == buses.end() ? DiskBus::none : it->second;
    };
    seams.launch = [this](const std::filesystem::path& program) {
      // Recorded before the start is tried, so launched counts failed starts as well.
      launched.push_back(program);
      return startDetached(program);
    };
    seams.logError = [this](const std::string& line) { logged.push_back(line); };
  }

  // Declared first because media and application are built from it; it is also destroyed last.
  TestSupport::TempDir dir;
  std::filesystem::path media = dir / "media";
  std::filesystem::path application = dir / "bin/tarnwick";
  WatcherSeams seams;
  std::vector<std::filesystem::path> launched;
  std::vector<std::string> logged;
};

TEST_F(CardWatcherOnATable, StartsTheApplicationForEachNewCardMount) {
  const Mount card{20, media / "CARD", "/dev/sdb1"};
  rewrite(seams.mountTable, table({card}));
  CardWatcher watcher(application, seams);
  ASSERT_TRUE(watcher.open());
  watcher.handleTableChange();
  EXPECT_TRUE(launched.empty()) << "a card mounted before the start is the baseline";

  struct Step {
    const char* what;
    std::vector<Mount> mounts;
    std::size_t launches;  // in all, after the step
  };
  // One watcher goes through all steps, so their order matters: each table is judged against what
  // came before. SLOT counts although it is empty, because it is on mmc. The remount keeps id 20
  // and adds nothing, while CARD's return as 25 makes 2. In the last step 26 and 27 are new ids on
  // both points and give 2 + 2 = 4; mount 28, below the card, adds none.
  const std::vector<Step> steps{
      {"a USB stick without camera folders, a disk on another bus with DCIM, a card outside the media roots",
       {card,
        {21, media / "STICK", "/dev/sdb1"},
        {22, media / "DISK", "/dev/sda2"},
        {23, dir / "srv/OUTSIDE", "/dev/sdb1"}},
       0},
      {"a card in the slot, empty", {card, {24, media / "SLOT", "/dev/mmcblk0p1"}}, 1},
      {"the first card remounted read-only",
       {{20, media / "CARD", "/dev/sdb1", "ro"}, {24, media / "SLOT", "/dev/mmcblk0p1"}},
       1},
      {"the first card unmounted", {{24, media / "SLOT", "/dev/mmcblk0p1"}}, 1},
      {"the first card mounted again", {{24, media / "SLOT", "/dev/mmcblk0p1"}, {25, media / "CARD", "/dev/sdb1"}}, 2},
      {"two cards at once, and a mount below a card",
       {{26, media / "SLOT", "/dev/mmcblk0p1"},
        {27, media / "CARD", "/dev/sdb1"},
        {28, media / "CARD/DCIM", "/dev/sdb1"}},
       4},
  };
  for (const auto& step : steps) {
    rewrite(seams.mountTable, table(step.mounts));
    watcher.handleTableChange();
    EXPECT_EQ(launched.size(), step.launches) << step.what;
  }
  for (const auto& program : launched) EXPECT_EQ(program, application);
  // The stubs run detached and write their records in their own time, so the test waits for four
  // before it checks that there are exactly four.
  EXPECT_TRUE(waitForStubLaunches(application, 4));
  EXPECT_EQ(stubLaunches(application).size(), 4u);
  EXPECT_TRUE(logged.empty());
}

TEST_F(CardWatcherOnATable, AFailedStartWritesOneLineAndTheWatcherGoesOn) {
  rewrite(seams.mountTable, table({}));
  CardWatcher watcher(application, seams);
  ASSERT_TRUE(watcher.open());
  // With the program moved away, the start fails with the system's "No such file or directory".
  std::filesystem::rename(application, dir / "bin/away");
  rewrite(seams.mountTable, table({{30, media / "CARD", "/dev/sdb1"}}));
  watcher.handleTableChange();
  EXPECT_EQ(logged, std::vector<std::string>{"Could not open Tarnwick: " + application.string() +
                                             "：No such file or directory"});

  // Mount 30 stays in the table and is not tried again although its start failed. Only mount 31 is
  // new, so launched holds two entries, the failed one and this one, while the stub records a
  // single start.
  std::filesystem::rename(dir / "bin/away", application);
  rewrite(seams.mountTable, table({{30, media / "CARD", "/dev/sdb1"}, {31, media / "SLOT", "/dev/mmcblk0p1"}}));
  watcher.handleTableChange();
  EXPECT_EQ(launched.size(), 2u);
  EXPECT_EQ(logged.size(), 1u);
  EXPECT_TRUE(waitForStubLaunches(application, 1));
}

TEST_F(CardWatcherOnATable, WithoutAMountTableItDoesNotStart) {
  CardWatcher watcher(application, seams);  // the table file was never written
  EXPECT_FALSE(watcher.open());
  watcher.run();  // returns at once instead of waiting for ever
  EXPECT_TRUE(launched.empty());
  EXPECT_EQ(openFailureLine("x：y"), "Could not open Tarnwick: x：y");
}

}  // namespace
