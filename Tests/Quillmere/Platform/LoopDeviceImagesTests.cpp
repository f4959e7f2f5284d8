// Disk images: loop devices with a backing file joined with the mount table, first over a
// written sysfs tree and mount table, then with a real image attached and mounted in a
// private mount namespace, as the model's source list sees it; and the volumes a loop device
// presents, as a card reader presents its cards.
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <sys/mount.h>

#include <cerrno>
#include <cstring>

#include "ModelHarness.h"
#include "Platform/LinuxVolumeService.h"
#include "Platform/LoopDeviceImages.h"
#include "TempDir.h"
#include "TestProcesses.h"

using namespace Quillmere;
using TestSupport::writeFile;

namespace {

TEST(LoopDeviceImages, JoinBackingFilesWithTheMountTableByDevice) {
  TestSupport::TempDir dir;
  auto block = dir / "block";
  writeFile(block / "loop0/dev", "7:0\n");
  writeFile(block / "loop0/loop/backing_file", "/home/a/Installer.img\n");
  writeFile(block / "loop0/loop0p1/dev", "259:3\n");
  writeFile(block / "loop0/loop0p1/partition", "1\n");
  writeFile(block / "loop1/dev", "7:1\n");  // free: no backing file
  writeFile(block / "sda/dev", "8:0\n");
  writeFile(block / "sda/sda1/dev", "8:1\n");
  writeFile(block / "sda/sda1/partition", "1\n");
  writeFile(dir / "mountinfo",
            "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
            "30 1 7:0 / /media/a/Installer rw - iso9660 /dev/loop0 ro\n"
            "31 1 259:3 / /media/a/Part\\040One rw - vfat /dev/loop0p1 rw\n"
            "32 1 0:61 / /media/a/Btrfs rw - btrfs /dev/loop0p1 rw\n"
            "33 1 7:1 / /media/a/Free rw - ext4 /dev/loop1 rw\n"
            "34 1 8:17 / /media/a/CARD rw - exfat /dev/sdb1 rw\n");

  auto points = LoopDeviceImages(block, dir / "mountinfo").mountPoints();
  ASSERT_TRUE(points);
  EXPECT_EQ(*points, (std::set<std::string>{"/media/a/Installer", "/media/a/Part One", "/media/a/Btrfs"}));

  // Nothing to read is no answer, so the model keeps what it excluded.
  EXPECT_FALSE(LoopDeviceImages(dir / "no-block", dir / "mountinfo").mountPoints());
  EXPECT_FALSE(LoopDeviceImages(block, dir / "no-mountinfo").mountPoints());
  // No images at all is an answer.
  std::filesystem::remove_all(block / "loop0");
  EXPECT_EQ(LoopDeviceImages(block, dir / "mountinfo").mountPoints(), std::set<std::string>{});
}

// Detaches what the test attached and mounted, however it ends.
struct AttachedImage {
  std::string loop;
  std::filesystem::path mountPoint;
  ~AttachedImage() {
    if (!mountPoint.empty()) ::umount2(mountPoint.c_str(), MNT_DETACH);
    if (!loop.empty()) TestSupport::runProgram({"losetup", "-d", loop});
  }
};

TEST(LoopDeviceImagesLive, KeepAMountedImageOutOfTheSourceList) {
  RUN_IN_PRIVATE_MOUNT_NAMESPACE();
  ModelTesting::ModelHarness h;
  auto media = h.temp / "media";
  auto image = h.temp / "Installer.img";
  std::string output;
  ASSERT_EQ(TestSupport::runProgram({"truncate", "-s", "8M", image.string()}), 0);
  if (TestSupport::runProgram({"mkfs.ext4", "-q", "-F", image.string()}, &output) != 0)
    GTEST_SKIP() << "no mkfs.ext4 to make an image: " << output;
  AttachedImage attached;
  if (TestSupport::runProgram({"losetup", "-f", "--show", image.string()}, &output) != 0)
    GTEST_SKIP() << "this machine gives no loop device: " << output;
  attached.loop = output.substr(0, output.find('\n'));
  std::filesystem::create_directories(media / "Installer");
  ASSERT_EQ(::mount(attached.loop.c_str(), (media / "Installer").c_str(), "ext4", 0, nullptr), 0)
      << std::strerror(errno);
  attached.mountPoint = media / "Installer";

  auto points = LoopDeviceImages().mountPoints();
  ASSERT_TRUE(points);
  EXPECT_EQ(points->count((media / "Installer").string()), 1u);

  // A disk image looks like an ejectable disk, so it is listed until its listing returns.
  auto services = h.services();
  services.volumes = std::make_shared<LinuxVolumeService>(MountLayout({media}));
  services.diskImages = std::make_shared<LoopDeviceImages>();
  StorrowModel model(services, h.state(), true);
  auto listed = [&] {
    const auto& sources = model.sources();
    return std::any_of(sources.begin(), sources.end(),
                       [&](const SourceItem& s) { return s.url == media / "Installer"; });
  };
  EXPECT_TRUE(listed());
  ModelTesting::drain(model);
  EXPECT_FALSE(listed());
}

TEST(LinuxVolumeServiceLive, FindsTheVolumeThatHoldsAPath) {
  RUN_IN_PRIVATE_MOUNT_NAMESPACE();
  TestSupport::TempDir dir;
  auto media = dir / "media";
  std::filesystem::create_directories(media / "CARD");
  ASSERT_EQ(::mount("none", (media / "CARD").c_str(), "tmpfs", 0, "size=1m"), 0);
  writeFile(media / "CARD/DCIM/IMG_0001.JPG", "x");
  std::filesystem::create_symlink(media / "CARD/DCIM", dir / "link");
  LinuxVolumeService service(MountLayout({media}));

  for (auto path : {media / "CARD", media / "CARD/DCIM/IMG_0001.JPG", dir / "link"}) {
    auto volume = service.volumeHolding(path);
    ASSERT_TRUE(volume) << path;
    EXPECT_EQ(volume->path, media / "CARD") << path;
    ASSERT_TRUE(volume->values);
    EXPECT_EQ(volume->values->capacity, 1024 * 1024);
  }
  auto system = service.volumeHolding("/etc");
  ASSERT_TRUE(system);
  EXPECT_NE(system->path, media / "CARD");
  EXPECT_FALSE(service.volumeHolding(media / "CARD/missing"));
  ::umount((media / "CARD").c_str());
  // The folder left behind belongs to the volume above it.
  auto after = service.volumeHolding(media / "CARD");
  ASSERT_TRUE(after);
  EXPECT_NE(after->path, media / "CARD");
}

// A card taken out of a reader and another put in at once: the same device node, another file
// system. The volume's UUID and label are the new card's, read from the device (this machine has
// no udev database to ask first), never what was remembered for the node.
TEST(LinuxVolumeServiceLive, AnotherCardInTheSameReaderIsKnownByItsOwnIdentity) {
  RUN_IN_PRIVATE_MOUNT_NAMESPACE();
  TestSupport::TempDir dir;
  auto media = dir / "media";
  struct Card {
    const char* image;
    const char* uuid;
  } cards[] = {{"first.img", "0b9e1c7e-4f3a-4d1e-9a51-5d2c1f0e0a01"},
               {"second.img", "7c2d9a40-1e6b-4b8f-8f3e-2a9d4c6b0b02"}};
  std::string output;
  for (const auto& card : cards) {
    auto image = (dir / card.image).string();
    ASSERT_EQ(TestSupport::runProgram({"truncate", "-s", "8M", image}), 0);
    if (TestSupport::runProgram({"mkfs.ext4", "-q", "-F", "-L", "CARD", "-U", card.uuid, image}, &output) != 0)
      GTEST_SKIP() << "no mkfs.ext4 to make a card: " << output;
  }
  std::filesystem::create_directories(media / "CARD");
  LinuxVolumeService service(MountLayout({media}));
  std::string reader;
  for (const auto& card : cards) {
    SCOPED_TRACE(card.image);
    AttachedImage attached;
    // The second card goes into the reader the first one left.
    std::vector<std::string> attach{"losetup", "--show"};
    if (reader.empty())
      attach.push_back("-f");
    else
      attach.push_back(reader);
    attach.push_back((dir / card.image).string());
    if (TestSupport::runProgram(attach, &output) != 0)
      GTEST_SKIP() << "this machine gives no loop device (or another process took it): " << output;
    attached.loop = output.substr(0, output.find('\n'));
    reader = attached.loop;
    ASSERT_EQ(::mount(attached.loop.c_str(), (media / "CARD").c_str(), "ext4", 0, nullptr), 0) << std::strerror(errno);
    attached.mountPoint = media / "CARD";

    auto volumes = service.visibleVolumes();
    ASSERT_EQ(volumes.size(), 1u);
    EXPECT_EQ(volumes[0].uuid, std::optional<std::string>(card.uuid));
    EXPECT_EQ(volumes[0].name, "CARD");
    auto holding = service.volumeHolding(media / "CARD");
    ASSERT_TRUE(holding);
    EXPECT_EQ(holding->uuid, std::optional<std::string>(card.uuid));
  }
}

}  // namespace
