// Mount and unmount events: the difference of two mount tables, and the live watcher in a
// private mount namespace, alone and driving a model's source list and card checks.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <sys/mount.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include "ModelHarness.h"
#include "Platform/LinuxVolumeService.h"
#include "Platform/MountWatcher.h"
#include "TempDir.h"
#include "TestProcesses.h"

using namespace Quillmere;

namespace {

// Entries made here differ only in id and mount point, so any difference the tests see between two
// tables comes from those two fields.
LinuxMounts::MountEntry mount(int id, const std::filesystem::path& point) {
  LinuxMounts::MountEntry entry;
  entry.mountId = id;
  entry.parentId = 1;
  entry.mountPoint = point;
  entry.fsType = "vfat";
  return entry;
}

VolumeEvent mounted(const char* point) { return {VolumeEvent::Kind::mounted, point}; }
VolumeEvent unmounted(const char* point) { return {VolumeEvent::Kind::unmounted, point}; }

// Each case compares the same base table with a changed one and expects the exact events in order,
// with an unmount before the mount that takes its place.
TEST(MountChanges, ReportVolumeRootsThatCameWentOrWereReplaced) {
  MountLayout layout({"/media"});
  std::vector<LinuxMounts::MountEntry> base{mount(1, "/"), mount(20, "/media/A"), mount(21, "/media/B")};
  struct Case {
    const char* what;
    std::vector<LinuxMounts::MountEntry> after;
    std::vector<VolumeEvent> events;
  };
  // Builds a later table from the base: entries whose ids are dropped go first, then the extra
  // ones are appended. The order matters, since a later entry for the same mount point covers an
  // earlier one.
  auto with = [&](std::vector<LinuxMounts::MountEntry> extra, std::vector<int> dropIds = {}) {
    std::vector<LinuxMounts::MountEntry> out;
    for (const auto& e : base)
      if (std::find(dropIds.begin(), dropIds.end(), e.mountId) == dropIds.end()) out.push_back(e);
    out.insert(out.end(), extra.begin(), extra.end());
    return out;
  };
  // A volume is told apart by its mount id as well as its path. "Mounted over" keeps id 21 at
  // /media/B and adds id 25 there, so the visible mount changes and both events are due. The last
  // case has a mount inside a volume, one outside the media folder and the media folder itself,
  // none of which is a volume root.
  const std::vector<Case> cases{
      {"nothing changed", base, {}},
      {"a card came", with({mount(22, "/media/C")}), {mounted("/media/C")}},
      {"two went", with({}, {20, 21}), {unmounted("/media/A"), unmounted("/media/B")}},
      {"one went, one came", with({mount(23, "/media/D")}, {20}), {unmounted("/media/A"), mounted("/media/D")}},
      {"mounted again in the same place",
       with({mount(24, "/media/A")}, {20}),
       {unmounted("/media/A"), mounted("/media/A")}},
      {"mounted over", with({mount(25, "/media/B")}), {unmounted("/media/B"), mounted("/media/B")}},
      {"not a volume root", with({mount(26, "/media/A/inner"), mount(27, "/srv"), mount(28, "/media")}), {}},
  };
  for (const auto& c : cases) EXPECT_EQ(mountChanges(base, c.after, layout), c.events) << c.what;
  // Uncovering a mount that was mounted over shows the lower one again.
  auto stacked = with({mount(25, "/media/B")});
  // The tables are swapped: the visible id at /media/B goes from 25 back to 21, though the path is
  // mounted in both.
  EXPECT_EQ(mountChanges(stacked, base, layout),
            (std::vector<VolumeEvent>{unmounted("/media/B"), mounted("/media/B")}));
}

TEST(MountWatcher, WithoutAMountTableThereAreNoEvents) {
  TestSupport::TempDir dir;
  MountWatcher watcher(MountLayout({dir.path()}), dir / "none");
  // The table's path does not exist, so starting must neither throw nor call back, and the watcher
  // must report that it is not watching.
  watcher.start([](const VolumeEvent&) { ADD_FAILURE(); });
  EXPECT_FALSE(watcher.watching());
}

// Lets the event loop run until `done` holds; false when that took unreasonably long (the
// deadline only keeps a broken watcher from hanging the test run).
bool processEventsUntil(const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  // The condition is tested before the clock, so one that already holds returns true without
  // handling an event. Each round gives events at most 50 ms before it is tested again.
  while (!done()) {
    if (clock.elapsed() > 20'000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  return true;
}

// False means that mount() failed, with errno left for the caller's message. A folder that cannot
// be created throws instead.
bool mountTmpfs(const std::filesystem::path& at) {
  std::filesystem::create_directories(at);
  return ::mount("none", at.c_str(), "tmpfs", 0, "size=4m") == 0;
}

TEST(MountWatcherLive, ReportsTheMountsAndUnmountsOfItsNamespace) {
  RUN_IN_PRIVATE_MOUNT_NAMESPACE();
  TestSupport::TempDir dir;
  auto media = dir / "media";
  std::filesystem::create_directories(media);
  MountWatcher watcher(MountLayout({media}));
  std::vector<VolumeEvent> events;
  // Events are collected without a lock because the test expects them to arrive while it runs the
  // event loop on this thread.
  watcher.start([&](const VolumeEvent& event) { events.push_back(event); });
  ASSERT_TRUE(watcher.watching());

  ASSERT_TRUE(mountTmpfs(media / "EOS_DIGITAL")) << std::strerror(errno);
  ASSERT_TRUE(processEventsUntil([&] { return !events.empty(); }));
  EXPECT_EQ(events, (std::vector<VolumeEvent>{{VolumeEvent::Kind::mounted, media / "EOS_DIGITAL"}}));

  // A mount outside the media folder wakes the watcher but is no volume event.
  ASSERT_TRUE(mountTmpfs(dir / "elsewhere"));
  ASSERT_EQ(::umount((media / "EOS_DIGITAL").c_str()), 0);
  // The unmount is made after the mount elsewhere, so once its event is here the other change has
  // been seen too. A total of two then shows that it produced nothing.
  ASSERT_TRUE(processEventsUntil([&] { return events.size() >= 2; }));
  EXPECT_EQ(events.back(), (VolumeEvent{VolumeEvent::Kind::unmounted, media / "EOS_DIGITAL"}));
  EXPECT_EQ(events.size(), 2u);
  ::umount((dir / "elsewhere").c_str());
}

// The real mount table and volume service; a tmpfs has no device to say it is a card, so the
// mounts under the test's media folder are reported as removable cards with a made-up UUID.
class TmpfsCards : public VolumeService {
 public:
  explicit TmpfsCards(std::filesystem::path media) : media_(media), real_(MountLayout({media})) {}
  std::vector<MountedVolume> visibleVolumes() override {
    auto volumes = real_.visibleVolumes();
    for (auto& volume : volumes) asCard(volume);
    return volumes;
  }
  std::vector<std::filesystem::path> mountPoints() override { return real_.mountPoints(); }
  std::optional<Capacity> capacity(const std::filesystem::path& path) override { return real_.capacity(path); }
  // Relabelled just as in the full list, so that both ways of finding a volume give the same UUID
  // for the same card.
  std::optional<MountedVolume> volumeHolding(const std::filesystem::path& path) override {
    auto volume = real_.volumeHolding(path);
    if (volume) asCard(*volume);
    return volume;
  }
  const MountLayout& layout() const override { return real_.layout(); }

 private:
  // Only direct children of the media folder that have values are changed. A volume at media/CARD
  // gets the UUID "TMPFS-CARD", while the system's own volumes pass through untouched.
  void asCard(MountedVolume& volume) const {
    if (volume.path.parent_path() != media_ || !volume.values) return;
    volume.values->removable = true;
    volume.values->ejectable = true;
    volume.values->internal = false;
    volume.uuid = "TMPFS-" + volume.path.filename().string();
  }
  std::filesystem::path media_;
  LinuxVolumeService real_;
};

TEST(MountWatcherLive, KeepsAModelsSourcesAndCardChecksCurrent) {
  RUN_IN_PRIVATE_MOUNT_NAMESPACE();
  ModelTesting::ModelHarness h;
  auto media = h.temp / "media";
  std::filesystem::create_directories(media);
  h.volumes.reset();
  auto services = h.services();
  services.volumes = std::make_shared<TmpfsCards>(media);
  auto watcher = std::make_shared<MountWatcher>(MountLayout({media}));
  services.volumeEvents = watcher;

  // Card checks are held at their first scan, and remember whether they were cancelled.
  std::mutex mutex;
  std::condition_variable changed;
  int held = 0;
  bool open = false;
  std::vector<bool> cancelled;
  // The engine's own scan is copied first, so that the replacement can forward to it and not call
  // itself.
  auto scan = services.engine.scan;
  services.engine.scan = [&, scan](const std::filesystem::path& source, bool mediaOnly,
                                   const std::optional<StorrowCore::ScanOptions>& options,
                                   StorrowCore::CopyControl& control) {
    {
      std::unique_lock lock(mutex);
      ++held;
      changed.notify_all();
      changed.wait(lock, [&] { return open; });
      bool stopped = false;
      // checkpoint() throws once the check is cancelled. The exception is caught only to record
      // that; the real scan then runs with the same control, after the lock is released.
      try {
        control.checkpoint();
      } catch (...) {
        stopped = true;
      }
      cancelled.push_back(stopped);
    }
    return scan(source, mediaOnly, options, control);
  };

  // Declared after the mutex and the flags that the scan captures by reference, so the model is
  // destroyed before them.
  StorrowModel model(services, h.state(), true);
  HistoryEntry entry;
  entry.id = "H1";
  entry.status = "已完成";
  entry.count = 1;
  entry.reportPath = (h.temp / "report.json").string();
  // Matches the UUID made up for media/CARD, so the card has an earlier copy in the history to be
  // checked against.
  entry.sourceVolumeUUID = "TMPFS-CARD";
  model.setHistory({entry});
  // The test never starts the watcher itself, so this shows that the model did.
  ASSERT_TRUE(watcher->watching());
  auto listed = [&] {
    const auto& sources = model.sources();
    return std::any_of(sources.begin(), sources.end(), [&](const SourceItem& s) { return s.url == media / "CARD"; });
  };
  EXPECT_FALSE(listed());

  ASSERT_TRUE(mountTmpfs(media / "CARD"));
  ASSERT_TRUE(processEventsUntil(listed));
  {
    std::unique_lock lock(mutex);
    // The card must not be removed until its check is waiting inside the scan; otherwise there
    // might be no running check to cancel.
    ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(20), [&] { return held >= 1; }));
  }

  ASSERT_EQ(::umount((media / "CARD").c_str()), 0);
  // The scan stays held until the card has left the list. Letting it go sooner could bring it to
  // checkpoint() before the unmount was handled, and it would be recorded as not cancelled.
  ASSERT_TRUE(processEventsUntil([&] { return !listed(); }));
  {
    std::lock_guard lock(mutex);
    open = true;
    changed.notify_all();
  }
  // The lock was given up above because the held scan needs it to finish; waiting for the pools
  // with it locked would never end.
  model.threadPool().waitForDone();
  model.cardCheckPool().waitForDone();
  // Delivers what the workers posted to this thread, so that a late result would show up in the
  // matches below.
  QCoreApplication::sendPostedEvents();
  std::lock_guard lock(mutex);
  // Exactly one check ran, and it was cancelled.
  EXPECT_EQ(cancelled, std::vector<bool>{true});
  EXPECT_TRUE(model.cardCopyMatches().empty());
}

}  // namespace
