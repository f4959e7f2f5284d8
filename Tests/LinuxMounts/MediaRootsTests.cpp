// Where volumes are mounted: the standard roots for a user and which mount points are volumes.
#include <gtest/gtest.h>

#include "LinuxMounts/MediaRoots.h"

using namespace LinuxMounts;

namespace {

using Paths = std::vector<std::filesystem::path>;

TEST(MediaRoots, StandardRootsTakeOnlyAUsableUserName) {
  EXPECT_EQ(standardMediaRoots("alice"), (Paths{"/media/alice", "/run/media/alice", "/media", "/mnt"}));
  for (const char* unusable : {"", ".", "..", "a/b"})
    EXPECT_EQ(standardMediaRoots(unusable), (Paths{"/media", "/mnt"})) << unusable;
}

TEST(MediaRoots, AVolumeLiesDirectlyBelowARootAndIsNoneOfThem) {
  const auto roots = standardMediaRoots("alice");
  const std::vector<std::pair<const char*, bool>> cases{
      {"/media/alice/EOS_DIGITAL", true},
      {"/run/media/alice/CARD", true},
      {"/media/CARD", true},
      {"/mnt/usb", true},
      {"/media/alice/CARD/", true},
      {"/media/alice/./CARD", true},
      {"/media/alice", false},  // a root itself, on the way to the user's volumes
      {"/media", false},
      {"/media/alice/CARD/DCIM", false},
      {"/run/media/bob/CARD", false},  // another user's root is none of ours
      {"/srv/CARD", false},
      {"/", false},
      {"media/CARD", false},
  };
  for (const auto& [point, volume] : cases) EXPECT_EQ(isVolumeMountPoint(roots, point), volume) << point;
}

}  // namespace
