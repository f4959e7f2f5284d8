// The mount-table parser on real lines, escapes included, and on the live table.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "LinuxMounts/MountInfo.h"

using namespace LinuxMounts;

namespace {

// The lone "-" ends the optional fields, so the type, source and last options are found from it
// and not from a fixed position. Here master:1 is the one optional field; it must not slip into
// options or fsType.
TEST(MountInfo, ParsesEveryFieldOfAKernelLine) {
  auto entries =
      parseMountInfo("36 35 98:0 /mnt1 /mnt/parent rw,noatime master:1 - ext3 /dev/root rw,errors=continue\n");
  ASSERT_EQ(entries.size(), 1u);
  const auto& e = entries[0];
  EXPECT_EQ(e.mountId, 36);
  EXPECT_EQ(e.parentId, 35);
  EXPECT_EQ(e.major, 98u);
  EXPECT_EQ(e.minor, 0u);
  EXPECT_EQ(e.root, "/mnt1");
  EXPECT_EQ(e.mountPoint, "/mnt/parent");
  EXPECT_EQ(e.options, "rw,noatime");
  EXPECT_EQ(e.fsType, "ext3");
  EXPECT_EQ(e.source, "/dev/root");
  EXPECT_EQ(e.superOptions, "rw,errors=continue");
}

TEST(MountInfo, UnescapesSpacesTabsLineFeedsAndBackslashesInPaths) {
  // As the kernel writes a card named "EOS DIGITAL" and odder names under /media/alice.
  auto entries = parseMountInfo(
      "120 29 8:33 / /media/alice/EOS\\040DIGITAL rw,nosuid,nodev shared:66 - vfat /dev/sdc1 rw,uid=1000\n"
      "121 29 8:34 / /media/alice/tab\\011line\\012back\\134slash rw - exfat /dev/sdc2 rw\n"
      "122 29 0:50 / /media/alice/\\344\\270\\255\\346\\226\\207 rw - fuseblk /dev/sdd1 rw\n");
  // Three entries prove that lines and fields are split before escapes are decoded: decoding first
  // would let \012 cut the second line in two and \040 cut its path. Three octal digits give one
  // byte, so \344\270\255 becomes E4 B8 AD, the UTF-8 form of the first of the two characters.
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].mountPoint, "/media/alice/EOS DIGITAL");
  EXPECT_EQ(entries[1].mountPoint, "/media/alice/tab\tline\nback\\slash");
  EXPECT_EQ(entries[2].mountPoint, "/media/alice/中文");
  EXPECT_EQ(unescapeMountField("a\\04"), "a\\04");    // too short: kept
  EXPECT_EQ(unescapeMountField("a\\08x"), "a\\08x");  // not octal: kept
  // The text holds two backslashes and 040. The first is followed by a backslash, not by digits,
  // and is kept alone; the scan then moves on by one character, so the second still starts \040, a
  // space.
  EXPECT_EQ(unescapeMountField("\\\\040"), "\\ ");    // a backslash that starts no escape stays
}

TEST(MountInfo, HandlesAnyNumberOfOptionalFieldsAndSkipsMalformedLines) {
  auto entries = parseMountInfo(
      "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
      "2 1 8:2 / /a rw shared:1 master:2 propagate_from:3 unbindable - ext4 /dev/sda2 rw\n"
      "garbage line\n"
      "3 1 8:3 / /b rw shared:1 ext4 /dev/sda3 rw\n"  // no separator
      "x 1 8:3 / /c rw - ext4 /dev/sda3 rw\n"
      "4 1 83 / /d rw - ext4 /dev/sda3 rw\n"
      "5 1 8:5 / relative rw - ext4 /dev/sda5 rw\n"
      "\n"
      "6 1 0:7 / /e rw - tmpfs none rw");
  // Mounts 1, 2 and 6 remain. The others fail on a missing separator, an id that is no number, a
  // device without a colon or a relative mount point, and a bad line does not end the parsing. The
  // last line counts although no line feed closes it.
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].mountPoint, "/");
  EXPECT_EQ(entries[1].mountPoint, "/a");
  EXPECT_EQ(entries[1].fsType, "ext4");
  EXPECT_EQ(entries[2].mountPoint, "/e");
  EXPECT_EQ(entries[2].source, "none");
}

TEST(MountInfo, ReadsTheLiveTableOfThisProcess) {
  std::ifstream in("/proc/self/mountinfo");
  std::stringstream text;
  text << in.rdbuf();
  auto entries = parseMountInfo(text.str());
  // A table that could not be opened leaves the text empty and fails here. Beyond that just "/" is
  // looked for, as the other mounts depend on the machine.
  ASSERT_FALSE(entries.empty());
  bool root = false;
  for (const auto& e : entries) root = root || e.mountPoint == "/";
  EXPECT_TRUE(root);
}

}  // namespace
