// The volumes of the live mount table under injected removable-media roots, and the flags
// that decide which volumes a person may copy from.
#include <sys/sysmacros.h>

#include <gtest/gtest.h>

#include "Platform/LinuxVolumeService.h"
#include "Platform/VolumeFlags.h"
#include "ScratchMount.h"
#include "TempDir.h"

using namespace Quillmere;

namespace {

TEST(VolumeFlags, FollowTheDeviceUnderTheMount) {
  struct Case {
    const char* what;
    const char* fsType;
    BlockDeviceFacts facts;
    VolumeValues expected;
  };
  // The two trailing empty values are the sizes, which volumeFlags leaves unset; the comparison
  // would fail if it filled them in.
  auto values = [](std::optional<bool> removable, std::optional<bool> ejectable, std::optional<bool> internal,
                   bool local) { return VolumeValues{removable, ejectable, internal, local, {}, {}}; };
  // The facts are positional, so reordering the fields of BlockDeviceFacts would silently change
  // these cases. The last three cases have default facts: removable, ejectable and internal then
  // stay unknown instead of false, and local follows from the file system type alone, false for
  // cifs and fuse.sshfs but true for tmpfs.
  std::vector<Case> cases{
      {"SD card in a USB reader",
       "exfat",
       {true, true, true, false, false, false, false},
       values(true, true, false, true)},
      {"SD card in a built-in slot",
       "vfat",
       {true, false, false, true, false, false, false},
       values(true, true, false, true)},
      {"USB disk", "ext4", {true, false, true, false, false, false, false}, values(false, true, false, true)},
      {"internal SATA disk",
       "ext4",
       {true, false, false, false, false, false, false},
       values(false, false, true, true)},
      {"disk image on a loop device",
       "hfsplus",
       {true, false, false, false, false, false, true},
       values(false, true, false, true)},
      {"optical disc", "iso9660", {true, true, false, false, false, true, false}, values(true, true, false, true)},
      {"FireWire disk", "hfsplus", {true, false, false, false, true, false, false}, values(false, true, false, true)},
      {"network share", "cifs", {}, values({}, {}, {}, false)},
      {"sshfs", "fuse.sshfs", {}, values({}, {}, {}, false)},
      {"memory file system", "tmpfs", {}, values({}, {}, {}, true)},
  };
  // The loop uses EXPECT and prints the case's name, so one wrong case doesn't hide those after
  // it.
  for (const auto& c : cases) EXPECT_EQ(volumeFlags(c.fsType, c.facts), c.expected) << c.what;
}

TEST(LinuxVolumeService, ListsMountsThatAreVolumeRootsWithTheirSizes) {
  TestSupport::TempDir dir;
  auto root = dir / "media";
  PlatformTesting::ScratchMount card(root / "EOS DIGITAL");
  // Mounting needs rights that a test run may lack, so the test is skipped rather than failed.
  if (!card.mounted()) GTEST_SKIP() << "this process may not mount";
  std::filesystem::create_directories(root / "left behind");  // an empty folder is no volume
  LinuxVolumeService service(MountLayout({root}));

  auto volumes = service.visibleVolumes();
  ASSERT_EQ(volumes.size(), 1u);
  EXPECT_EQ(volumes[0].path, root / "EOS DIGITAL");
  EXPECT_EQ(volumes[0].name, "EOS DIGITAL");
  EXPECT_FALSE(volumes[0].uuid);  // tmpfs has none
  ASSERT_TRUE(volumes[0].values);
  EXPECT_EQ(volumes[0].values->local, true);
  EXPECT_EQ(volumes[0].values->capacity, 1024 * 1024);
  EXPECT_GT(*volumes[0].values->available, 0);

  // A snapshot: isMissing judges by the list it is handed, so after the unmount below a new one
  // has to be fetched.
  auto mounts = service.mountPoints();
  EXPECT_NE(std::find(mounts.begin(), mounts.end(), root / "EOS DIGITAL"), mounts.end());
  // mountPoints() covers the whole table, "/" included, while visibleVolumes() keeps to the
  // injected roots.
  EXPECT_NE(std::find(mounts.begin(), mounts.end(), std::filesystem::path("/")), mounts.end());
  // DCIM is never created under either folder. The answer depends on whether a volume is mounted
  // above the path, not on whether the path exists.
  EXPECT_FALSE(service.layout().isMissing(root / "EOS DIGITAL" / "DCIM", mounts));
  EXPECT_TRUE(service.layout().isMissing(root / "left behind" / "DCIM", mounts));

  card.unmount();
  EXPECT_TRUE(service.visibleVolumes().empty());
  EXPECT_TRUE(service.layout().isMissing(root / "EOS DIGITAL" / "DCIM", service.mountPoints()));
}

TEST(LinuxVolumeService, AnUnreadableMountTableListsNothing) {
  TestSupport::TempDir dir;
  // The second argument replaces the mount table's path. Capacity doesn't depend on the table: it
  // is still given for an existing folder, and is empty for a missing one.
  LinuxVolumeService service(MountLayout({dir.path()}), dir / "no-such-table");
  EXPECT_TRUE(service.visibleVolumes().empty());
  EXPECT_TRUE(service.mountPoints().empty());
  auto capacity = service.capacity(dir.path());
  ASSERT_TRUE(capacity);
  EXPECT_GT(capacity->total, 0);
  EXPECT_FALSE(service.capacity(dir / "missing"));
}

TEST(LinuxVolumeService, ReadsAnInjectedTable) {
  TestSupport::TempDir dir;
  // Real folders for the sizes; the table says how they are mounted.
  std::filesystem::create_directories(dir / "media" / "NAS");
  // In each row the third field is the device number and the word after the dash is the file
  // system type. Three mounts give one volume: "/" lies outside the roots, the media folder is the
  // root itself, and only NAS is left.
  std::string table =
      "1 0 0:1 / / rw - ext4 /dev/sda1 rw\n"
      "2 1 0:99 / " +
      (dir / "media" / "NAS").string() + " rw - nfs4 server:/share rw\n" + "3 1 0:98 / " + (dir / "media").string() +
      " rw - tmpfs none rw\n";
  TestSupport::writeFile(dir / "mountinfo", table);
  LinuxVolumeService service(MountLayout({dir / "media"}), dir / "mountinfo");
  auto volumes = service.visibleVolumes();
  ASSERT_EQ(volumes.size(), 1u);  // the root of the roots itself is no volume
  EXPECT_EQ(volumes[0].path, dir / "media" / "NAS");
  ASSERT_TRUE(volumes[0].values);
  EXPECT_EQ(volumes[0].values->local, false);
  EXPECT_EQ(service.mountPoints().size(), 3u);
  // The type of the file system with a device number, from the table alone.
  EXPECT_EQ(service.fileSystemIsLocal(makedev(0, 99)), std::optional<bool>(false));
  // The lookup goes by device number across the whole table, so 0:98 is answered although its
  // mount isn't listed as a volume. 0:97 is in no row and gives nullopt, not false.
  EXPECT_EQ(service.fileSystemIsLocal(makedev(0, 98)), std::optional<bool>(true));
  EXPECT_EQ(service.fileSystemIsLocal(makedev(0, 97)), std::nullopt);
  EXPECT_EQ(LinuxVolumeService(MountLayout({dir / "media"}), dir / "no-such-table").fileSystemIsLocal(makedev(0, 99)),
            std::nullopt);
}

TEST(LinuxVolumeService, OneReadOfTheTableAnswersForEveryFileSystem) {
  TestSupport::TempDir dir;
  // Only the type of the share on 0:99 varies, so a changed answer for that device shows which
  // read of the table it came from.
  auto tableWith = [&](const char* shareType) {
    return std::string("1 0 0:1 / / rw - ext4 /dev/sda1 rw\n2 1 0:99 / /srv/share rw - ") + shareType +
           " server:/share rw\n3 1 0:98 / /srv/scratch rw - tmpfs none rw\n";
  };
  TestSupport::writeFile(dir / "mountinfo", tableWith("nfs4"));
  LinuxVolumeService service(MountLayout({dir / "media"}), dir / "mountinfo");
  // The table is read once here, and the returned function answers from that read. The three
  // lookups that follow leave the count at 1.
  auto local = service.readLocalFileSystems();
  EXPECT_EQ(service.tableReads(), 1u);
  EXPECT_EQ(local(makedev(0, 99)), std::optional<bool>(false));
  EXPECT_EQ(local(makedev(0, 98)), std::optional<bool>(true));
  EXPECT_EQ(local(makedev(0, 97)), std::nullopt);
  EXPECT_EQ(service.tableReads(), 1u);
  // What it answers is the table of its read; the next read sees the table as it is then.
  TestSupport::writeFile(dir / "mountinfo", tableWith("ext4"));
  // Still false from the nfs4 table, although the file now says ext4.
  EXPECT_EQ(local(makedev(0, 99)), std::optional<bool>(false));
  EXPECT_EQ(service.readLocalFileSystems()(makedev(0, 99)), std::optional<bool>(true));
  EXPECT_EQ(service.fileSystemIsLocal(makedev(0, 99)), std::optional<bool>(true));
  // One read for the first function, one for the second and one inside fileSystemIsLocal make 3;
  // the lookup through the old function added none.
  EXPECT_EQ(service.tableReads(), 3u);
  // The service is a temporary, gone at the end of this statement, so the function must own what
  // it needs. Without a readable table it can still be called and answers nullopt.
  auto unreadable = LinuxVolumeService(MountLayout({dir / "media"}), dir / "no-such-table").readLocalFileSystems();
  EXPECT_EQ(unreadable(makedev(0, 99)), std::nullopt);
}

}  // namespace
