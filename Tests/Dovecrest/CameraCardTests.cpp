// Which new volumes are camera cards: every bus against the camera folders present as folders,
// as plain files, as links, or absent, on real folders.
#include <gtest/gtest.h>

#include "CameraCard.h"
#include "TempDir.h"

using namespace Dovecrest;
using LinuxMounts::DiskBus;

namespace {

struct Volume {
  const char* what;
  std::vector<const char*> folders;
  std::vector<const char*> files;
  std::vector<std::pair<const char*, const char*>> links;  // name -> target
};

void make(const std::filesystem::path& root, const Volume& volume) {
  std::filesystem::create_directories(root);
  for (const char* folder : volume.folders) std::filesystem::create_directories(root / folder);
  for (const char* file : volume.files) TestSupport::writeFile(root / file, "not a folder");
  for (const auto& [name, target] : volume.links) std::filesystem::create_directory_symlink(target, root / name);
}

TEST(CameraCard, EveryBusAgainstTheCameraFolders) {
  TestSupport::TempDir dir;
  std::filesystem::create_directories(dir / "elsewhere/DCIM");
  std::filesystem::create_directories(dir / "elsewhere/AVCHD");
  // Followed, these links would lead to DCIM and PRIVATE/AVCHD folders on another disk.
  const std::string privateTarget = (dir / "elsewhere").string();
  const std::string dcimTarget = (dir / "elsewhere/DCIM").string();
  // Expected: {mmc, usb, other, none}.
  struct Case {
    Volume volume;
    std::array<bool, 4> card;
  };
  const std::vector<Case> cases{
      {{"empty card", {}, {}, {}}, {true, false, false, false}},
      {{"DCIM folder", {"DCIM"}, {}, {}}, {true, true, false, false}},
      {{"AVCHD only", {"PRIVATE/AVCHD"}, {}, {}}, {true, true, false, false}},
      {{"M4ROOT only", {"PRIVATE/M4ROOT"}, {}, {}}, {true, true, false, false}},
      {{"XDROOT only", {"XDROOT"}, {}, {}}, {true, true, false, false}},
      {{"PRIVATE without a camera folder", {"PRIVATE/OTHER", "Photos"}, {}, {}}, {true, false, false, false}},
      {{"a plain file named DCIM", {}, {"DCIM"}, {}}, {true, false, false, false}},
      {{"a plain file PRIVATE/AVCHD", {"PRIVATE"}, {"PRIVATE/AVCHD"}, {}}, {true, false, false, false}},
      {{"a plain file beside a real folder", {"XDROOT"}, {"DCIM"}, {}}, {true, true, false, false}},
      {{"DCIM a link to a folder elsewhere", {}, {}, {{"DCIM", dcimTarget.c_str()}}}, {true, false, false, false}},
      {{"PRIVATE a link to a folder elsewhere", {}, {}, {{"PRIVATE", privateTarget.c_str()}}},
       {true, false, false, false}},
  };
  const std::array<DiskBus, 4> buses{DiskBus::mmc, DiskBus::usb, DiskBus::other, DiskBus::none};
  int n = 0;
  for (const auto& c : cases) {
    auto root = dir / ("volume" + std::to_string(n++));
    make(root, c.volume);
    for (std::size_t b = 0; b < buses.size(); ++b)
      EXPECT_EQ(isCameraCard(buses[b], root), c.card[b]) << c.volume.what << ", bus " << b;
  }
  // A volume root that is gone by the time it is looked at is no card on USB.
  EXPECT_FALSE(isCameraCard(DiskBus::usb, dir / "gone"));
}

TEST(CameraCard, FoldersAreTestedInTheirOrderAndByExactPath) {
  EXPECT_EQ(std::vector<std::string>(cameraFolders.begin(), cameraFolders.end()),
            (std::vector<std::string>{"DCIM", "PRIVATE/AVCHD", "PRIVATE/M4ROOT", "XDROOT"}));
  TestSupport::TempDir dir;
  std::filesystem::create_directories(dir / "AVCHD");  // at the root, not below PRIVATE
  std::filesystem::create_directories(dir / "DCIM/DCIM");
  EXPECT_FALSE(isFolderOnVolume(dir.path(), "PRIVATE/AVCHD"));
  EXPECT_TRUE(isFolderOnVolume(dir.path(), "DCIM"));
  EXPECT_FALSE(isFolderOnVolume(dir / "DCIM/DCIM", "DCIM"));
}

}  // namespace
