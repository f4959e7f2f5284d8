// The mount-layout rule: a volume root is a folder right below a removable-media root, and a
// path below one is missing while that root is not mounted.
#include <gtest/gtest.h>

#include "Model/MountLayout.h"

using namespace Quillmere;

namespace {

const MountLayout kLayout = MountLayout::standard("alice");

TEST(MountLayout, AVolumeRootIsTheFirstFolderBelowTheMostSpecificRoot) {
  struct Case {
    const char* path;
    std::optional<std::filesystem::path> root;
  };
  std::vector<Case> cases{
      {"/media/alice/EOS_DIGITAL/DCIM/100CANON", "/media/alice/EOS_DIGITAL"},
      {"/media/alice/EOS_DIGITAL", "/media/alice/EOS_DIGITAL"},
      {"/media/alice/EOS_DIGITAL/", "/media/alice/EOS_DIGITAL"},
      {"/media/alice/./X/../EOS_DIGITAL/a", "/media/alice/EOS_DIGITAL"},
      {"/run/media/alice/T7/backup", "/run/media/alice/T7"},
      {"/media/USB/x", "/media/USB"},
      {"/mnt/nas/photos", "/mnt/nas"},
      {"/media/alice", std::nullopt},  // on the way to a more specific root
      {"/media", std::nullopt},
      {"/run/media/bob/T7", std::nullopt},
      {"/home/alice/Pictures", std::nullopt},
      {"/", std::nullopt},
      {"relative/path", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(kLayout.volumeRoot(c.path), c.root) << c.path;
  EXPECT_TRUE(kLayout.isVolumeRoot("/media/alice/CARD"));
  EXPECT_FALSE(kLayout.isVolumeRoot("/media/alice/CARD/DCIM"));
}

TEST(MountLayout, APathIsMissingOnlyWhenItsVolumeRootIsNotMounted) {
  std::vector<std::filesystem::path> mounts{"/", "/home", "/media/alice/CARD", "/mnt/nas/"};
  EXPECT_FALSE(kLayout.isMissing("/media/alice/CARD/DCIM", mounts));
  EXPECT_FALSE(kLayout.isMissing("/mnt/nas/photos", mounts));
  EXPECT_TRUE(kLayout.isMissing("/media/alice/CARD 1/DCIM", mounts));
  EXPECT_TRUE(kLayout.isMissing("/media/alice/T7", mounts));
  EXPECT_FALSE(kLayout.isMissing("/home/alice/gone/folder", mounts));  // never counted missing
  EXPECT_TRUE(kLayout.isMissing("/run/media/alice/T7/x", {}));
}

}  // namespace
