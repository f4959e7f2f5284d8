// The mount-layout rule ("a volume root is a folder right below a removable-media root") and
// the waiting job's phase when its volumes come back.
#include <gtest/gtest.h>

#include "ModelHarness.h"
#include "RecordSamples.h"

using namespace Quillmere;
using ModelTesting::ModelHarness;

namespace {

// Pins how a MountLayout derives a volume root from a path's text and decides from a list of mount
// points whether that volume is away, then how StorrowModel uses this for a job waiting for its
// media. The fixture gives the fake volume service this same layout and makes H1 the active,
// waiting job. Tests change the fake mount table with mount() and call mediaReconnected()
// themselves, then read the phase.
const MountLayout kLayout = MountLayout::standard("alice");

TEST(MountLayout, AVolumeRootIsTheFirstFolderBelowTheMostSpecificRoot) {
  struct Case {
    const char* path;
    std::optional<std::filesystem::path> root;
  };
  // More than one root can contain a path, and the most specific one decides:
  // "/media/alice/EOS_DIGITAL/DCIM" lies below both "/media" and "/media/alice", so its volume is
  // EOS_DIGITAL and not alice. "/media/USB/x" lies below "/media" alone and gives "/media/USB".
  // Dots and trailing slashes are resolved before the comparison.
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
  // The trailing slash on "/mnt/nas/" is deliberate: it must still match the root "/mnt/nas"
  // derived from the path below it.
  std::vector<std::filesystem::path> mounts{"/", "/home", "/media/alice/CARD", "/mnt/nas/"};
  EXPECT_FALSE(kLayout.isMissing("/media/alice/CARD/DCIM", mounts));
  EXPECT_FALSE(kLayout.isMissing("/mnt/nas/photos", mounts));
  // "CARD 1" begins with the name of the mounted "CARD", yet it is another volume; whole folder
  // names are compared, not leading text.
  EXPECT_TRUE(kLayout.isMissing("/media/alice/CARD 1/DCIM", mounts));
  EXPECT_TRUE(kLayout.isMissing("/media/alice/T7", mounts));
  EXPECT_FALSE(kLayout.isMissing("/home/alice/gone/folder", mounts));  // never counted missing
  EXPECT_TRUE(kLayout.isMissing("/run/media/alice/T7/x", {}));
}

struct ReconnectFixture : ::testing::Test {
  ModelHarness h;
  std::unique_ptr<StorrowModel> model;

  void SetUp() override {
    // The fake's default layout knows "/media" alone, under which the root of "/media/alice/CARD"
    // would be "/media/alice" and the mounts in these tests would not match it.
    h.volumes->setLayout(kLayout);
    model = h.make();
    auto waiting = ModelTesting::sampleJob("H1", QueueJob::Status::waitingForMedia);
    waiting.configuration.source = "/media/alice/CARD";
    // Only the first destination can be away. "/home/alice/copies" lies below no removable-media
    // root, so the job waits for CARD and T7 and nothing else.
    waiting.configuration.destinations = {"/run/media/alice/T7/backup", "/home/alice/copies"};
    model->setQueue({ModelTesting::sampleJob("H0", QueueJob::Status::queued), waiting});
    model->setBusy(true);
    model->setActiveJobID("H1");
    model->setPhase("等待设备重连 · 已完成文件将重新复核");
  }
  void mount(std::vector<std::filesystem::path> points) { h.volumes->otherMountPoints = std::move(points); }
};

TEST_F(ReconnectFixture, ThePhaseAnnouncesTheVolumesOnceAllAreBack) {
  mount({"/", "/media/alice/CARD"});
  model->mediaReconnected();
  EXPECT_EQ(model->phase(), "等待设备重连 · 已完成文件将重新复核");  // the backup disk is still away
  mount({"/", "/media/alice/CARD", "/run/media/alice/T7"});
  model->mediaReconnected();
  EXPECT_EQ(model->phase(), "设备已重新连接，准备复核恢复");
  EXPECT_EQ(model->queue()[1].status, QueueJob::Status::waitingForMedia);  // the wait loop relaunches it
}

TEST_F(ReconnectFixture, DoesNothingUnlessTheActiveJobWaits) {
  mount({"/", "/media/alice/CARD", "/run/media/alice/T7"});
  const QString waitingPhase = model->phase();
  model->setActiveJobID("H0");  // queued, not waiting
  model->mediaReconnected();
  EXPECT_EQ(model->phase(), waitingPhase);
  model->setActiveJobID("");
  model->mediaReconnected();
  EXPECT_EQ(model->phase(), waitingPhase);
  model->setActiveJobID("H1");
  // The job is active and waiting again here, so the cleared busy flag alone has to stop the call.
  model->setBusy(false);
  model->mediaReconnected();
  EXPECT_EQ(model->phase(), waitingPhase);
  // The count covers all three calls: each returns before the mount table is read, so an idle
  // model costs no read.
  EXPECT_EQ(h.volumes->mountTableReads, 0);
}

// The table lists a mount point below the card's folder but not "/media/alice/CARD" itself. A
// volume counts as present when its own root is listed, so the source is missing although T7 is
// back.
TEST_F(ReconnectFixture, AnEmptyFolderLeftWhereTheCardWasIsNoVolume) {
  // The card's mount point folder may stay behind; only the mount table counts.
  mount({"/", "/run/media/alice/T7", "/media/alice/CARD/DCIM"});
  EXPECT_TRUE(model->missingMedia(model->queue()[1].configuration));
}

}  // namespace
