// When a path without a recorded volume waits for one, on real folders: an unmounted disk's
// mount folder is absent or empty, a plain folder of the disk below it holds files.
#include <gtest/gtest.h>

#include "Model/JobVolumes.h"
#include "TempDir.h"

using namespace Quillmere;

namespace {

TEST(JobVolumes, OnlyAnAbsentOrEmptyUnmountedVolumeRootIsWaitedFor) {
  TestSupport::TempDir temp;
  const auto mnt = temp / "mnt";
  const MountLayout layout({mnt});
  std::filesystem::create_directories(mnt / "empty");
  std::filesystem::create_directories(mnt / "plain" / "photos");
  std::filesystem::create_directories(mnt / "mounted");
  std::filesystem::create_directories(temp / "home" / "photos");
  const std::vector<std::filesystem::path> mountPoints{"/", mnt / "mounted"};
  struct Case {
    std::filesystem::path path;
    bool waits;
  };
  const std::vector<Case> cases{
      {mnt / "absent", true},
      {mnt / "absent" / "photos", true},
      {mnt / "empty", true},
      {mnt / "empty" / "photos", true},
      {mnt / "plain" / "photos", false},
      {mnt / "plain", false},
      {mnt / "plain" / "new", false},
      {mnt / "mounted", false},
      {mnt / "mounted" / "photos", false},
      {temp / "home" / "photos", false},
      {mnt, false},
  };
  for (const auto& c : cases) EXPECT_EQ(awaitsUnmountedVolume(c.path, layout, mountPoints), c.waits) << c.path;
}

}  // namespace
