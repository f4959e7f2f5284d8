// The bus rule on the device trees a card meets, as udev reads them: a small sysfs tree of its
// own over /sys (and an empty udev database over /run/udev) in a private mount namespace, with
// a built-in card slot, a USB card reader whose chip the kernel drives as an MMC host, a USB
// mass-storage reader, a SATA disk and a disk udev tags as USB. Root only (it mounts).
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "LinuxMounts/DiskBus.h"
#include "TempDir.h"
#include "TestProcesses.h"

using namespace LinuxMounts;

namespace {

// One device folder of the fake sysfs: its uevent, and its subsystem link when it has one.
struct FakeDevice {
  std::string path;       // below /sys/devices
  std::string subsystem;  // "bus/usb", "class/block", ... ; empty: none
  std::string uevent;
};

void addDevice(const FakeDevice& device) {
  std::filesystem::path folder = "/sys/devices/" + device.path;
  std::filesystem::create_directories(folder);
  TestSupport::writeFile(folder / "uevent", device.uevent);
  if (!device.subsystem.empty()) {
    std::filesystem::create_directories(std::filesystem::path("/sys") / device.subsystem);
    std::filesystem::create_directory_symlink(std::filesystem::path("/sys") / device.subsystem, folder / "subsystem");
  }
}

// A partition's block device with its number under /sys/dev/block, as the kernel lists it.
void addPartition(const std::string& path, unsigned major, unsigned minor) {
  auto name = std::filesystem::path(path).filename().string();
  addDevice({path, "class/block",
             "MAJOR=" + std::to_string(major) + "\nMINOR=" + std::to_string(minor) + "\nDEVNAME=" + name +
                 "\nDEVTYPE=partition\n"});
  std::filesystem::create_directories("/sys/dev/block");
  std::filesystem::create_directory_symlink("/sys/devices/" + path,
                                            "/sys/dev/block/" + std::to_string(major) + ":" + std::to_string(minor));
}

void addDisk(const std::string& path, unsigned major, unsigned minor) {
  auto name = std::filesystem::path(path).filename().string();
  addDevice({path, "class/block",
             "MAJOR=" + std::to_string(major) + "\nMINOR=" + std::to_string(minor) + "\nDEVNAME=" + name +
                 "\nDEVTYPE=disk\n"});
}

void mountTmpfs(const char* where) {
  ASSERT_EQ(::mount("fake-sysfs", where, "tmpfs", 0, "mode=0755"), 0) << where << ": " << std::strerror(errno);
}

TEST(FakeSysfsBus, ACardInAnMmcHostIsInASlotEvenBehindUsb) {
  if (::geteuid() != 0) GTEST_SKIP() << "a fake sysfs over /sys needs root; this test runs as uid " << ::geteuid();
  RUN_IN_PRIVATE_MOUNT_NAMESPACE();
  mountTmpfs("/sys");
  // libudev reads only paths on a sysfs mount unless told that a test's tree stands in for it.
  ASSERT_EQ(::setenv("SYSTEMD_DEVICE_VERIFY_SYSFS", "0", 1), 0);
  if (std::filesystem::is_directory("/run/udev")) mountTmpfs("/run/udev");

  const std::string pci = "pci0000:00/";
  // A built-in SD slot: the PCI card-reader's MMC host, the card, its disk and partition.
  addDevice({pci + "0000:00:1c.0", "bus/pci", "DRIVER=sdhci-pci\n"});
  addDevice({pci + "0000:00:1c.0/mmc_host/mmc0", "class/mmc_host", ""});
  addDevice({pci + "0000:00:1c.0/mmc_host/mmc0/mmc0:aaaa", "bus/mmc", "MMC_TYPE=SD\n"});
  addDisk(pci + "0000:00:1c.0/mmc_host/mmc0/mmc0:aaaa/block/mmcblk0", 179, 0);
  addPartition(pci + "0000:00:1c.0/mmc_host/mmc0/mmc0:aaaa/block/mmcblk0/mmcblk0p1", 179, 1);

  // A USB card reader whose chip the kernel drives as an MMC host (rtsx_usb_sdmmc).
  const std::string usbHub = pci + "0000:00:14.0/usb1";
  addDevice({pci + "0000:00:14.0", "bus/pci", "DRIVER=xhci_hcd\n"});
  addDevice({usbHub, "bus/usb", "DEVTYPE=usb_device\n"});
  addDevice({usbHub + "/1-2", "bus/usb", "DEVTYPE=usb_device\n"});
  addDevice({usbHub + "/1-2/1-2:1.0", "bus/usb", "DEVTYPE=usb_interface\n"});
  const std::string readerHost = usbHub + "/1-2/1-2:1.0/rtsx_usb_sdmmc.2/mmc_host/mmc1";
  addDevice({usbHub + "/1-2/1-2:1.0/rtsx_usb_sdmmc.2", "bus/platform", ""});
  addDevice({readerHost, "class/mmc_host", ""});
  addDevice({readerHost + "/mmc1:0001", "bus/mmc", "MMC_TYPE=SD\n"});
  addDisk(readerHost + "/mmc1:0001/block/mmcblk1", 179, 8);
  addPartition(readerHost + "/mmc1:0001/block/mmcblk1/mmcblk1p1", 179, 9);

  // A USB mass-storage reader (or stick): SCSI over USB.
  const std::string stick = usbHub + "/1-3/1-3:1.0/host4/target4:0:0/4:0:0:0";
  addDevice({usbHub + "/1-3", "bus/usb", "DEVTYPE=usb_device\n"});
  addDevice({usbHub + "/1-3/1-3:1.0", "bus/usb", "DEVTYPE=usb_interface\n"});
  addDevice({usbHub + "/1-3/1-3:1.0/host4", "bus/scsi", "DEVTYPE=scsi_host\n"});
  addDevice({usbHub + "/1-3/1-3:1.0/host4/target4:0:0", "bus/scsi", "DEVTYPE=scsi_target\n"});
  addDevice({stick, "bus/scsi", "DEVTYPE=scsi_device\n"});
  addDisk(stick + "/block/sdb", 8, 16);
  addPartition(stick + "/block/sdb/sdb1", 8, 17);

  // A SATA disk, and one whose udev record says USB though sysfs shows no USB device above it.
  const std::string sata = pci + "0000:00:17.0/ata1/host0/target0:0:0/0:0:0:0";
  addDevice({pci + "0000:00:17.0", "bus/pci", "DRIVER=ahci\n"});
  addDevice({sata, "bus/scsi", "DEVTYPE=scsi_device\n"});
  addDisk(sata + "/block/sda", 8, 0);
  addPartition(sata + "/block/sda/sda1", 8, 1);
  const std::string tagged = pci + "0000:00:17.0/ata2/host1/target1:0:0/1:0:0:0";
  addDevice({tagged, "bus/scsi", "DEVTYPE=scsi_device\n"});
  addDisk(tagged + "/block/sdc", 8, 32);
  addPartition(tagged + "/block/sdc/sdc1", 8, 33);
  std::filesystem::create_directories("/run/udev/data");
  TestSupport::writeFile("/run/udev/data/b8:33", "E:ID_BUS=usb\n");

  auto disks = UdevDisks::open();
  ASSERT_TRUE(disks);
  struct Case {
    const char* what;
    unsigned major, minor;
    DiskBus expected;
  } cases[] = {
      {"a card in a built-in slot", 179, 1, DiskBus::mmc},
      {"a card in a USB reader driven as an MMC host", 179, 9, DiskBus::mmc},
      {"a USB mass-storage reader", 8, 17, DiskBus::usb},
      {"a SATA disk", 8, 1, DiskBus::other},
      {"a disk udev tags as USB", 8, 33, DiskBus::usb},
  };
  for (const auto& c : cases) {
    MountEntry mount;
    mount.major = c.major;
    mount.minor = c.minor;
    mount.mountPoint = "/media/user/CARD";
    mount.source = "/dev/whatever";
    mount.fsType = "exfat";
    EXPECT_EQ(disks->busOf(mount), c.expected) << c.what;

    UdevDevice device(udev_device_new_from_devnum(disks->context(), 'b', makedev(c.major, c.minor)));
    ASSERT_TRUE(device) << c.what << ": libudev did not read the fake tree: " << std::strerror(errno);
    EXPECT_EQ(diskBusOf(device.get()), c.expected) << c.what;
  }
}

}  // namespace
