// The bus under a mount, looked up in udev on this machine's own devices: mounts without a
// block device, and a real loop device (which is neither a card slot nor USB).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/loop.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "LinuxMounts/DiskBus.h"
#include "TempDir.h"

using namespace LinuxMounts;

namespace {

MountEntry entry(unsigned major, unsigned minor, std::string source, std::string fsType) {
  MountEntry e;
  e.major = major;
  e.minor = minor;
  e.mountPoint = "/media/X";
  e.source = std::move(source);
  e.fsType = std::move(fsType);
  return e;
}

TEST(DiskBus, MountsWithoutABlockDeviceSitOnNoBus) {
  auto disks = UdevDisks::open();
  ASSERT_TRUE(disks) << "udev gives no context on this machine";
  const std::vector<std::pair<const char*, MountEntry>> cases{
      {"tmpfs", entry(0, 50, "tmpfs", "tmpfs")},
      {"network share", entry(0, 51, "server:/photos", "nfs4")},
      {"FUSE", entry(0, 52, "sshfs", "fuse.sshfs")},
      {"a source under /dev that is no block device", entry(0, 53, "/dev/null", "fuseblk")},
      {"a source under /dev that does not exist", entry(0, 54, "/dev/no-such-disk", "fuseblk")},
  };
  for (const auto& [what, mount] : cases) {
    EXPECT_FALSE(blockDeviceOf(mount)) << what;
    EXPECT_EQ(disks->busOf(mount), DiskBus::none) << what;
  }
  EXPECT_EQ(blockDeviceOf(entry(8, 33, "/dev/sdc1", "vfat")), makedev(8, 33));
}

// A loop device over a small image, detached when the test ends.
class LoopDevice {
 public:
  explicit LoopDevice(const std::filesystem::path& image) {
    int control = ::open("/dev/loop-control", O_RDWR | O_CLOEXEC);
    if (control < 0) {
      why_ = std::string("/dev/loop-control: ") + std::strerror(errno);
      return;
    }
    int number = ::ioctl(control, LOOP_CTL_GET_FREE);
    ::close(control);
    if (number < 0) {
      why_ = std::string("no free loop device: ") + std::strerror(errno);
      return;
    }
    path_ = "/dev/loop" + std::to_string(number);
    device_ = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
    int backing = ::open(image.c_str(), O_RDWR | O_CLOEXEC);
    loop_config config{};
    config.fd = static_cast<unsigned>(backing);
    config.info.lo_flags = LO_FLAGS_AUTOCLEAR;
    if (device_ < 0 || backing < 0 || ::ioctl(device_, LOOP_CONFIGURE, &config) != 0)
      why_ = path_ + ": " + std::strerror(errno);
    if (backing >= 0) ::close(backing);
  }
  ~LoopDevice() {
    if (device_ >= 0) ::close(device_);  // autoclear detaches it with the last descriptor
  }
  const std::optional<std::string>& why() const { return why_; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  int device_ = -1;
  std::optional<std::string> why_;
};

TEST(DiskBus, ALoopDeviceIsNeitherACardSlotNorUsb) {
  if (::geteuid() != 0) GTEST_SKIP() << "attaching a loop device needs root; this test runs as uid " << ::geteuid();
  TestSupport::TempDir dir;
  TestSupport::writePatternFile(dir / "disk.img", 1 << 20);
  LoopDevice loop(dir / "disk.img");
  if (loop.why()) GTEST_SKIP() << "this machine gives no loop device: " << *loop.why();
  struct stat status {};
  ASSERT_EQ(::stat(loop.path().c_str(), &status), 0);
  auto disks = UdevDisks::open();
  ASSERT_TRUE(disks);
  // Both ways to name the device: by the mount's own number and (fuseblk) by its source.
  auto byNumber = entry(major(status.st_rdev), minor(status.st_rdev), loop.path(), "ext4");
  auto bySource = entry(0, 60, loop.path(), "fuseblk");
  EXPECT_EQ(blockDeviceOf(bySource), status.st_rdev);
  EXPECT_EQ(disks->busOf(byNumber), DiskBus::other);
  EXPECT_EQ(disks->busOf(bySource), DiskBus::other);
}

}  // namespace
