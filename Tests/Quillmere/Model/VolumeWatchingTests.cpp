// Volume watching: what start-up switches on, what a mount or unmount notification does to
// the card checks and the source list, and the disk-image exclusions.
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "CardFixture.h"
#include "ScanGate.h"

using namespace Quillmere;
using ModelTesting::CardFixture;
using ModelTesting::drain;

namespace {

bool listed(const StorrowModel& model, const std::filesystem::path& path) {
  const auto& sources = model.sources();
  return std::any_of(sources.begin(), sources.end(), [&](const SourceItem& item) { return item.url == path; });
}

struct VolumeWatching : ::testing::Test {
  CardFixture f;
  void SetUp() override {
    f.addFile("DCIM/100CANON/IMG_0001.JPG", 30000, 1);
    f.record(f.job());
  }
};

TEST_F(VolumeWatching, StartsOnlyWhenAskedTo) {
  auto quiet = f.model(false);
  EXPECT_FALSE(f.events->started());
  EXPECT_TRUE(quiet->sources().empty());
  drain(*quiet);
  EXPECT_EQ(f.images->calls(), 0);

  auto watching = f.model(true);
  EXPECT_TRUE(f.events->started());
  EXPECT_TRUE(listed(*watching, f.card));
  drain(*watching);
  EXPECT_EQ(f.images->calls(), 1);
}

TEST_F(VolumeWatching, AnUnmountDropsTheBadgeBeforeTheListIsRebuilt) {
  auto model = f.model(true);
  CardFixture::check(*model);
  ASSERT_TRUE(f.result(*model));

  std::optional<bool> badgeAtRebuild;
  QObject::connect(model.get(), &StorrowModel::sourcesChanged,
                   [&] { badgeAtRebuild = model->cardCopyMatches().count(f.card.string()) > 0; });
  f.unmount();
  f.events->unmounted(f.card);
  // Nothing happens inside the notification itself.
  EXPECT_TRUE(f.result(*model));
  drain(*model);
  EXPECT_EQ(badgeAtRebuild, false);
  EXPECT_FALSE(listed(*model, f.card));
  EXPECT_FALSE(f.result(*model));
}

TEST_F(VolumeWatching, AnUnmountWithdrawsTheRunningCheckAndAMountTouchesNone) {
  ModelTesting::ScanGate gate(f.h.engine);
  auto model = f.model(true);
  model->refreshVolumes(true);
  gate.waitForHeldScans(1);

  // Another volume comes: the running check goes on.
  f.events->mounted(f.media / "OTHER");
  QCoreApplication::sendPostedEvents();
  // The card's own unmount notification (the card still listed a moment longer) withdraws it,
  // and the rebuild that follows starts a new one.
  f.events->unmounted(f.card);
  QCoreApplication::sendPostedEvents();
  gate.waitForHeldScans(2);
  gate.open();
  drain(*model);
  // The withdrawn check's scan saw its cancellation; the new check ran its scans to the end.
  auto calls = gate.calls();
  auto cancelled =
      std::count_if(calls.begin(), calls.end(), [](const auto& call) { return call.cancelledWhenReleased; });
  EXPECT_EQ(cancelled, 1);
  EXPECT_GE(calls.size(), 3u);
  EXPECT_EQ(f.result(*model), (CardCopyMatch{true, false}));
}

TEST_F(VolumeWatching, DiskImagesLeaveTheListWhenTheirListingArrives) {
  auto image = f.media / "Installer";
  f.h.volumes->volumes.push_back(
      MountedVolume{image, "Installer", "IMG-1", VolumeValues{false, true, false, true, 1, 1}});
  f.images->set(std::set<std::string>{image.string()});
  auto model = f.model(true);
  // Listed until the listing comes back.
  EXPECT_TRUE(listed(*model, image));
  drain(*model);
  EXPECT_FALSE(listed(*model, image));
  EXPECT_TRUE(listed(*model, f.card));

  // A listing that fails keeps what was excluded.
  f.images->set(std::nullopt);
  f.events->mounted(f.media / "OTHER");
  drain(*model);
  EXPECT_FALSE(listed(*model, image));

  // One without images clears the exclusions.
  f.images->set(std::set<std::string>{});
  f.events->mounted(f.media / "OTHER");
  drain(*model);
  EXPECT_TRUE(listed(*model, image));
}

TEST_F(VolumeWatching, EveryNotificationIsAnnouncedAfterTheSourceListIsRebuilt) {
  auto model = f.model(true);
  drain(*model);
  // The job runner listens for this to tell a waiting job that its media may be back; by then
  // the source list must already show the new volume.
  std::vector<bool> listedAtSignal;
  QObject::connect(model.get(), &StorrowModel::volumesChanged, model.get(),
                   [&] { listedAtSignal.push_back(listed(*model, f.card)); });
  f.events->mounted(f.card);
  drain(*model);
  f.events->mounted(f.media / "OTHER");
  drain(*model);
  EXPECT_EQ(listedAtSignal, (std::vector<bool>{true, true}));
}

}  // namespace
