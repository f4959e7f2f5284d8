// Whole jobs through the real engine and report writer, on tmpfs cards and disks mounted in a
// private mount namespace (as root; skipped with the reason elsewhere). A card's UUID is read
// from a marker file at its root, through a thin wrapper of the Linux volume service.
#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

#include <sys/mount.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "LinuxMounts/MediaRoots.h"
#include "Model/DefaultEngineCalls.h"
#include "Model/Identifiers.h"
#include "Platform/LinuxVolumeService.h"
#include "RunnerHarness.h"
#include "StorrowCore/JsonCoding.h"
#include "TestProcesses.h"

using namespace Quillmere;
using namespace RunnerTesting;
using Status = QueueJob::Status;

namespace {

// The Linux volume service, with each tmpfs volume's UUID taken from its ".uuid" file.
class MarkedVolumes : public VolumeService {
 public:
  // The layout of this system for this user: /media/<user>, /run/media/<user>, /media, /mnt.
  MarkedVolumes() : linux_(MountLayout::standard(LinuxMounts::currentUserName())) {}
  std::vector<MountedVolume> visibleVolumes() override {
    auto out = linux_.visibleVolumes();
    for (auto& v : out) v.uuid = marker(v.path);
    return out;
  }
  std::vector<std::filesystem::path> mountPoints() override { return linux_.mountPoints(); }
  std::optional<Capacity> capacity(const std::filesystem::path& path) override { return linux_.capacity(path); }
  std::optional<MountedVolume> volumeHolding(const std::filesystem::path& path) override {
    auto volume = linux_.volumeHolding(path);
    if (volume) volume->uuid = marker(volume->path);
    return volume;
  }
  bool deviceGone(const std::filesystem::path& mountPoint) override { return linux_.deviceGone(mountPoint); }
  const MountLayout& layout() const override { return linux_.layout(); }

 private:
  static std::optional<std::string> marker(const std::filesystem::path& root) {
    std::ifstream in(root / ".uuid");
    std::string text;
    if (!(in >> text)) return std::nullopt;
    return text;
  }
  LinuxVolumeService linux_;
};

void mountTmpfs(const std::filesystem::path& at, const std::string& uuid) {
  std::filesystem::create_directories(at);
  ASSERT_EQ(::mount("none", at.c_str(), "tmpfs", 0, "size=64m"), 0) << at;
  if (!uuid.empty()) std::ofstream(at / ".uuid") << uuid;
}

// A volume whose files outlive its unmounting, as a real disk's do: a folder of a tmpfs store,
// bind-mounted at the mount folder. Unmounting and binding it again gives the same volume.
void bindVolume(const std::filesystem::path& store, const std::filesystem::path& at) {
  std::filesystem::create_directories(at);
  ASSERT_EQ(::mount(store.c_str(), at.c_str(), nullptr, MS_BIND, nullptr), 0) << at;
}

void writeFile(const std::filesystem::path& path, std::size_t size, char fill) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << std::string(size, fill);
}

std::string reportStatus(const std::string& reportJson) {
  std::ifstream in(reportJson, std::ios::binary);
  auto value = StorrowCore::json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
  return value.at("report").at("status").get<std::string>();
}

std::string contents(const std::filesystem::path& path);

// Every path below a folder, relative to it, sorted.
std::vector<std::string> namesBelow(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& item : std::filesystem::recursive_directory_iterator(folder))
    names.push_back(item.path().lexically_relative(folder).string());
  std::sort(names.begin(), names.end());
  return names;
}

// The file names of the rows a report.json records as skipped.
std::set<std::string> skippedNames(const std::string& reportJson) {
  const auto report = StorrowCore::json::parse(contents(reportJson));
  std::set<std::string> names;
  for (const auto& row : report.at("report").at("records"))
    if (row.at("action") == "skipped")
      names.insert(std::filesystem::path(row.at("destination").get<std::string>()).filename().string());
  return names;
}

std::string contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Where the engine put a file of the given name below a destination root.
std::filesystem::path find(const std::filesystem::path& root, const std::string& name) {
  for (const auto& item : std::filesystem::recursive_directory_iterator(root))
    if (item.path().filename() == name) return item.path();
  return {};
}

bool hasPartial(const std::filesystem::path& root) {
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
       it != std::filesystem::recursive_directory_iterator(); ++it)
    if (it->path().filename().string().rfind(".Fennoway-", 0) == 0) return true;
  return false;
}

struct EndToEnd {
  RunnerHarness r;
  std::filesystem::path card{"/media/CARD"};
  std::filesystem::path disk1{"/mnt/disk1"};
  std::filesystem::path disk2{"/mnt/disk2"};

  void make() {
    r.h.engine = defaultEngineCalls();
    auto realRun = r.h.engine.run;
    r.script = [realRun](const auto& c, auto& control, auto& onRecord, auto& progress) {
      return realRun(c, control, onRecord, progress);
    };
    // Build with the marked volumes in place of the fake.
    auto services = r.h.services();
    services.volumes = std::make_shared<MarkedVolumes>();
    services.ejector = r.ejector;
    services.engine.run = [this](const auto& c, auto& control, auto& onRecord, auto& progress) {
      ++r.engineCalls;
      return r.script(c, control, onRecord, progress);
    };
    r.model = std::make_unique<StorrowModel>(services, r.h.state(), false);
    RunnerServices s;
    s.worker = std::make_unique<ThreadJobWorker>();
    s.steadyNow = [] { return std::chrono::steady_clock::now(); };
    s.now = [] { return std::chrono::system_clock::now(); };
    s.afterOneSecond = [this](std::function<void()> call) { QTimer::singleShot(1000, r.model.get(), std::move(call)); };
    s.inhibitor = r.inhibitor;
    s.terminate = [this] { ++r.terminated; };
    s.notifyTransferOutcome = [this](TransferOutcome o) { r.outcomes.push_back(o); };
    r.runner = std::make_unique<JobRunner>(*r.model, std::move(s));
  }

  void queueCard(const std::vector<std::filesystem::path>& destinations) {
    SavedSettings settings;
    for (const auto& d : destinations) settings.targets.push_back(TargetItem{d.string()});
    settings.directoryTemplate = "{card}";
    settings.cardLabel = "A001";
    r.model->setSettings(settings);
    r.runner->enqueueSelectedSources(std::vector<std::string>{card.string()});
    ASSERT_EQ(r.model->queue().size(), 1u) << r.model->message().toStdString();
  }

  bool waitUntilIdle() {
    return QTest::qWaitFor([&] { return !r.model->busy(); }, 60000);
  }

  // A card of four 8 MB clips queued to disk1 (call with ASSERT_NO_FATAL_FAILURE).
  void queueFourClips() {
    mountTmpfs(card, "CARD-1");
    mountTmpfs(disk1, "D-1");
    for (int i = 0; i < 4; ++i)
      writeFile(card / "DCIM" / ("CLIP" + std::to_string(i) + ".MP4"), 8'000'000, char('k' + i));
    make();
    queueCard({disk1});
  }

  // A card with one photo queued to disk1; the volume at `away` (the card or disk1) is
  // unmounted before the job starts, so the job waits for it (call with ASSERT_NO_FATAL_FAILURE).
  void startWithAVolumeAway(const std::filesystem::path& away) {
    mountTmpfs(card, "CARD-1");
    mountTmpfs(disk1, "D-1");
    writeFile(card / "DCIM/IMG_0001.JPG", 1000, 'x');
    make();
    queueCard({disk1});
    ASSERT_EQ(::umount2(away.c_str(), MNT_DETACH), 0);
    r.model->setQueueEnabled(true);
    r.runner->runNextQueuedJob();
    ASSERT_TRUE(QTest::qWaitFor([&] { return r.model->queue().at(0).status == Status::waitingForMedia; }, 20000));
  }
  void startWithTheDiskUnmounted() { startWithAVolumeAway(disk1); }
};

TEST(EndToEnd, OneCardToTwoDisksIsCopiedVerifiedRecordedAndOffered) {
  RUN_IN_PRIVATE_MOUNT_NAMESPACE();
  EndToEnd e;
  mountTmpfs(e.card, "CARD-1");
  mountTmpfs(e.disk1, "D-1");
  mountTmpfs(e.disk2, "D-2");
  for (int i = 0; i < 5; ++i)
    writeFile(e.card / "DCIM/100CANON" / ("IMG_000" + std::to_string(i) + ".JPG"), 300000 + i, char('a' + i));
  e.make();
  e.queueCard({e.disk1, e.disk2});
  const auto job = e.r.model->queue().at(0);
  EXPECT_EQ(job.sourceVolumePath, e.card.string());
  EXPECT_EQ(job.sourceVolumeUUID, "CARD-1");
  EXPECT_EQ(job.targetVolumeUUIDs->at(e.disk1.string()), "D-1");
  e.r.model->refreshVolumes(false);
  e.r.model->setQueueEnabled(true);
  e.r.runner->runNextQueuedJob();
  ASSERT_TRUE(e.waitUntilIdle());

  for (const auto& disk : {e.disk1, e.disk2}) {
    for (int i = 0; i < 5; ++i) {
      auto name = "IMG_000" + std::to_string(i) + ".JPG";
      auto copy = find(disk, name);
      EXPECT_EQ(copy.lexically_relative(disk).begin()->string(), "A001") << copy;
      EXPECT_TRUE(contents(copy) == contents(e.card / "DCIM/100CANON" / name)) << copy;
    }
    EXPECT_FALSE(hasPartial(disk));
  }
  const auto& done = e.r.model->queue().at(0);
  EXPECT_EQ(done.detail, "所选范围的全部副本已通过 SHA256 校验");
  EXPECT_EQ(done.status, Status::completed);
  const auto& entry = e.r.model->history().at(0);
  EXPECT_EQ(entry.status, "已完成");
  EXPECT_EQ(entry.count, 5);
  EXPECT_EQ(entry.bytes, 5 * 300000 + 10);
  ASSERT_TRUE(entry.reportPath);
  EXPECT_EQ(reportStatus(*entry.reportPath), "completed");
  EXPECT_TRUE(e.r.model->success());
  EXPECT_EQ(e.r.outcomes, std::vector<TransferOutcome>{TransferOutcome::completed});
  EXPECT_EQ(e.r.inhibitor->held, 0);
  EXPECT_EQ(e.r.inhibitor->reasons.size(), 1u);
  // The card is a tmpfs, not removable media: the source list does not hold it, so no offer.
}

TEST(EndToEnd, StopMidCopyCancelsLeavesNoTemporariesAndQuitsOnce) {
  RUN_IN_PRIVATE_MOUNT_NAMESPACE();
  EndToEnd e;
  ASSERT_NO_FATAL_FAILURE(e.queueFourClips());
  auto second = e.r.job("second");
  auto jobs = e.r.model->queue();
  jobs.push_back(second);
  e.r.model->setQueue(jobs);
  // The quit confirmation: stop the job when its first file is done.
  QObject::connect(e.r.model.get(), &StorrowModel::completedCountChanged, e.r.model.get(), [&] {
    if (e.r.model->completedCount() >= 1 && !e.r.model->stopping() && e.r.model->busy()) {
      e.r.model->setQuitWhenFinished(true);
      e.r.runner->stop();
    }
  });
  e.r.model->setQueueEnabled(true);
  e.r.runner->runNextQueuedJob();
  ASSERT_TRUE(e.waitUntilIdle());
  EXPECT_EQ(e.r.model->queue().at(0).status, Status::cancelled);
  EXPECT_EQ(e.r.model->queue().at(1).status, Status::queued);
  EXPECT_EQ(e.r.model->history().at(0).status, "已终止");
  ASSERT_TRUE(e.r.model->history().at(0).reportPath);
  EXPECT_EQ(reportStatus(*e.r.model->history().at(0).reportPath), "cancelled");
  EXPECT_FALSE(hasPartial(e.disk1));
  EXPECT_EQ(e.r.terminated, 1);
  EXPECT_EQ(e.r.engineCalls, 1);
  EXPECT_EQ(e.r.outcomes, std::vector<TransferOutcome>{TransferOutcome::cancelled});
}

TEST(EndToEnd, NothingIsWrittenIntoTheFolderUnderAnUnmountedDisk) {
  RUN_IN_PRIVATE_MOUNT_NAMESPACE();
  EndToEnd e;
  ASSERT_NO_FATAL_FAILURE(e.startWithTheDiskUnmounted());
  EXPECT_EQ(e.r.engineCalls, 0);
  EXPECT_TRUE(std::filesystem::is_empty(e.disk1));  // the mount folder on the system disk
  EXPECT_EQ(e.r.model->history().at(0).status, "等待设备重连");
  // The same disk comes back: the job resumes and completes.
  mountTmpfs(e.disk1, "D-1");
  ASSERT_TRUE(e.waitUntilIdle());
  EXPECT_EQ(e.r.model->queue().at(0).status, Status::completed);
  EXPECT_TRUE(contents(find(e.disk1, "IMG_0001.JPG")) == std::string(1000, 'x'));
  e.r.model->setQueueEnabled(false);
}

// Two jobs of one card, queued again from the history or queued from the settings: one to a
// plain folder of the system's disk below /mnt, copied at once; one to the empty mount folder
// of a disk that is not mounted, waited for with nothing written into the folder, and copied
// when the disk is back.
TEST(EndToEnd, APlainFolderBelowMntIsCopiedIntoAndAnUnmountedDisksFolderIsWaitedFor) {
  RUN_IN_PRIVATE_MOUNT_NAMESPACE();
  const std::filesystem::path plain = "/mnt/tarnwick-e2e-plain";
  for (const std::string how : {"history retry", "enqueueing"}) {
    SCOPED_TRACE(how);
    EndToEnd e;
    std::filesystem::remove_all(plain);
    std::filesystem::create_directories(plain / "photos");
    std::filesystem::create_directories(e.disk1);
    ASSERT_TRUE(std::filesystem::is_empty(e.disk1));
    mountTmpfs(e.card, "CARD-1");
    writeFile(e.card / "DCIM/IMG_0001.JPG", 1000, 'x');
    e.make();
    for (const auto& destination : {plain / "photos", e.disk1}) {
      if (how == "history retry") {
        HistoryEntry entry;
        entry.id = newIdentifier();
        entry.source = e.card.string();
        entry.targets = {destination.string()};
        entry.status = "失败";
        entry.namespace_ = "A001";
        e.r.model->retry(entry);
      } else {
        SavedSettings settings;
        settings.targets = {TargetItem{destination.string()}};
        settings.directoryTemplate = "{card}";
        settings.cardLabel = "A001";
        e.r.model->setSettings(settings);
        e.r.runner->enqueueSelectedSources(std::vector<std::string>{e.card.string()});
      }
    }
    const auto& queue = [&] { return e.r.model->queue(); };
    ASSERT_EQ(queue().size(), 2u);
    e.r.model->setQueueEnabled(true);
    e.r.runner->runNextQueuedJob();
    auto settled = [&](std::size_t i) {
      return QTest::qWaitFor(
          [&] {
            auto s = queue().at(i).status;
            return s == Status::completed || s == Status::failed || s == Status::waitingForMedia;
          },
          60000);
    };
    ASSERT_TRUE(settled(0));
    EXPECT_EQ(queue().at(0).status, Status::completed) << queue().at(0).detail;
    EXPECT_TRUE(contents(find(plain / "photos", "IMG_0001.JPG")) == std::string(1000, 'x'));
    ASSERT_TRUE(settled(1));
    EXPECT_EQ(queue().at(1).status, Status::waitingForMedia) << queue().at(1).detail;
    EXPECT_EQ(e.r.engineCalls, 1);
    EXPECT_EQ(namesBelow(e.disk1), std::vector<std::string>{});  // the folder on the system disk
    // The disk comes back: the waiting job goes on by itself.
    mountTmpfs(e.disk1, "D-1");
    ASSERT_TRUE(QTest::qWaitFor([&] { return queue().at(1).status == Status::completed; }, 60000))
        << queue().at(1).detail;
    EXPECT_TRUE(contents(find(e.disk1, "IMG_0001.JPG")) == std::string(1000, 'x'));
    e.r.model->setQueueEnabled(false);
    e.r.runner.reset();
    e.r.model.reset();
    ::umount2(e.card.c_str(), MNT_DETACH);
    ::umount2(e.disk1.c_str(), MNT_DETACH);
    // The folders are the system disk's, shared with every later test.
    std::filesystem::remove_all(plain);
    for (const auto& folder : {e.card, e.disk1})
      for (const auto& item : std::vector<std::filesystem::path>(std::filesystem::directory_iterator(folder), {}))
        std::filesystem::remove_all(item);
  }
}

TEST(EndToEnd, ADiskBackUnderAnotherIdentityFailsTheJob) {
  RUN_IN_PRIVATE_MOUNT_NAMESPACE();
  EndToEnd e;
  ASSERT_NO_FATAL_FAILURE(e.startWithTheDiskUnmounted());
  // A second job of the same card to disk2, queued behind the waiting one: it runs once the
  // first has failed.
  mountTmpfs(e.disk2, "D-2");
  auto settings = e.r.model->settings();
  settings.targets = {TargetItem{e.disk2.string()}};
  e.r.model->setSettings(settings);
  e.r.runner->enqueueSelectedSources(std::vector<std::string>{e.card.string()});
  ASSERT_EQ(e.r.model->queue().size(), 2u);
  mountTmpfs(e.disk1, "D-OTHER");
  ASSERT_TRUE(QTest::qWaitFor([&] { return e.r.model->queue().at(1).status == Status::completed; }, 60000));
  EXPECT_EQ(e.r.model->queue().at(0).status, Status::failed);
  // The history lists the newest job first.
  ASSERT_EQ(e.r.model->history().size(), 2u);
  const auto& failed = e.r.model->history().at(1);
  EXPECT_EQ(failed.id, e.r.model->queue().at(0).historyID);
  EXPECT_EQ(failed.status, "失败");
  EXPECT_FALSE(failed.reportPath);
  EXPECT_EQ(e.r.model->history().at(0).status, "已完成");
  EXPECT_EQ(e.r.outcomes, (std::vector<TransferOutcome>{TransferOutcome::warning, TransferOutcome::completed}));
  EXPECT_EQ(e.r.engineCalls, 1);
  EXPECT_TRUE(contents(find(e.disk2, "IMG_0001.JPG")) == std::string(1000, 'x'));
  EXPECT_TRUE(std::filesystem::is_empty(e.disk1) ||
              std::vector<std::filesystem::path>(std::filesystem::directory_iterator(e.disk1), {}) ==
                  std::vector<std::filesystem::path>{e.disk1 / ".uuid"});
  e.r.model->setQueueEnabled(false);
}

// A card or a disk pulled in the middle of a job: the job waits for it, nothing is written into
// the mount folder meanwhile, and when the same volume is back the job resumes by itself and
// completes, whatever was published before the pull found again as a skip (with every copy
// verified before any is published, that is nothing here: the pull comes mid-copy).
TEST(EndToEnd, AVolumePulledMidJobIsWaitedForAndTheJobResumesWhenItIsBack) {
  RUN_IN_PRIVATE_MOUNT_NAMESPACE();
  const std::filesystem::path store = "/run/tarnwick-e2e-store";
  std::filesystem::create_directories(store);
  ASSERT_EQ(::mount("none", store.c_str(), "tmpfs", 0, "size=256m"), 0);
  for (const char* pulled : {"card", "disk"}) {
    SCOPED_TRACE(pulled);
    EndToEnd e;
    const auto cardStore = store / pulled / "card", diskStore = store / pulled / "disk";
    for (int i = 0; i < 6; ++i)
      writeFile(cardStore / "DCIM" / ("CLIP" + std::to_string(i) + ".MP4"), 8'000'000, char('k' + i));
    std::ofstream(cardStore / ".uuid") << "CARD-1";
    std::filesystem::create_directories(diskStore);
    std::ofstream(diskStore / ".uuid") << "D-1";
    bindVolume(cardStore, e.card);
    bindVolume(diskStore, e.disk1);
    const auto mountFolder = std::string(pulled) == "card" ? e.card : e.disk1;
    const auto volumeStore = std::string(pulled) == "card" ? cardStore : diskStore;
    e.make();
    e.queueCard({e.disk1});
    bool pulledOut = false;
    QObject::connect(e.r.model.get(), &StorrowModel::completedCountChanged, e.r.model.get(), [&] {
      if (!pulledOut && e.r.model->completedCount() >= 2) {
        pulledOut = true;
        ASSERT_EQ(::umount2(mountFolder.c_str(), MNT_DETACH), 0);
      }
    });
    e.r.model->setQueueEnabled(true);
    e.r.runner->runNextQueuedJob();
    ASSERT_TRUE(QTest::qWaitFor([&] { return e.r.model->queue().at(0).status == Status::waitingForMedia; }, 60000))
        << e.r.model->queue().at(0).detail;
    EXPECT_EQ(e.r.model->history().at(0).status, "等待设备重连");
    EXPECT_EQ(namesBelow(mountFolder), std::vector<std::string>{});  // the folder on the system disk
    // A temporary on a disk pulled mid-write stays until the job is back: its clean-up could not
    // reach the disk.
    std::set<std::string> published, orphans;
    for (const auto& item : std::filesystem::recursive_directory_iterator(diskStore)) {
      const auto name = item.path().filename().string();
      if (name.rfind(".Fennoway-", 0) == 0)
        orphans.insert(name);
      else if (item.is_regular_file() && item.path().extension() == ".MP4")
        published.insert(name);
    }
    if (std::string(pulled) == "card") {
      EXPECT_TRUE(orphans.empty());
    }

    bindVolume(volumeStore, mountFolder);
    ASSERT_TRUE(QTest::qWaitFor([&] { return e.r.model->queue().at(0).status == Status::completed; }, 60000))
        << e.r.model->queue().at(0).detail;
    EXPECT_EQ(e.r.model->history().at(0).status, "已完成");
    for (int i = 0; i < 6; ++i) {
      auto name = "CLIP" + std::to_string(i) + ".MP4";
      EXPECT_TRUE(contents(find(e.disk1, name)) == contents(e.card / "DCIM" / name)) << name;
    }
    std::set<std::string> temporaries;
    for (const auto& item : std::filesystem::recursive_directory_iterator(e.disk1))
      if (item.path().filename().string().rfind(".Fennoway-", 0) == 0)
        temporaries.insert(item.path().filename().string());
    // The resumed job found the interrupted run's temporaries held by nobody and removed them.
    EXPECT_EQ(temporaries, std::set<std::string>{}) << orphans.size() << " left by the interrupted run";
    ASSERT_TRUE(e.r.model->history().at(0).reportPath);
    EXPECT_EQ(skippedNames(*e.r.model->history().at(0).reportPath), published);
    e.r.model->setQueueEnabled(false);
    e.r.runner.reset();
    e.r.model.reset();
    ::umount2(e.card.c_str(), MNT_DETACH);
    ::umount2(e.disk1.c_str(), MNT_DETACH);
    // The mount folders are the system disk's, shared with every later test: whatever a
    // failing run wrote there must not fail those too.
    for (const auto& folder : {e.card, e.disk1})
      for (const auto& item : std::vector<std::filesystem::path>(std::filesystem::directory_iterator(folder), {}))
        std::filesystem::remove_all(item);
  }
}

TEST(EndToEnd, ACardBackUnderAnotherIdentityFailsTheJob) {
  RUN_IN_PRIVATE_MOUNT_NAMESPACE();
  EndToEnd e;
  ASSERT_NO_FATAL_FAILURE(e.startWithAVolumeAway(e.card));
  EXPECT_EQ(e.r.model->history().at(0).status, "等待设备重连");
  mountTmpfs(e.card, "CARD-OTHER");
  writeFile(e.card / "DCIM/IMG_0001.JPG", 1000, 'y');
  ASSERT_TRUE(e.waitUntilIdle());
  EXPECT_EQ(e.r.model->queue().at(0).status, Status::failed);
  EXPECT_EQ(e.r.model->history().at(0).status, "失败");
  EXPECT_FALSE(e.r.model->history().at(0).reportPath);
  EXPECT_EQ(e.r.outcomes, std::vector<TransferOutcome>{TransferOutcome::warning});
  EXPECT_EQ(e.r.engineCalls, 0);
  EXPECT_EQ(find(e.disk1, "IMG_0001.JPG"), std::filesystem::path());  // nothing of the other card copied
  e.r.model->setQueueEnabled(false);
}

// The state folder is on a full disk when a verified job ends: one message tells all that
// failed, the history in memory keeps the true status, and as soon as a later save finds room
// the history and the queue reach their files, so a restart shows the job as done.
TEST(EndToEnd, AFullStateFolderIsToldInOneMessageAndWrittenOnceThereIsRoom) {
  RUN_IN_PRIVATE_MOUNT_NAMESPACE();
  EndToEnd e;
  const auto state = e.r.h.state();
  std::filesystem::create_directories(state);
  ASSERT_EQ(::mount("none", state.c_str(), "tmpfs", 0, "size=512k"), 0);
  mountTmpfs(e.card, "CARD-1");
  mountTmpfs(e.disk1, "D-1");
  for (int i = 0; i < 3; ++i) writeFile(e.card / "DCIM" / ("IMG_000" + std::to_string(i) + ".JPG"), 50000, 'p');
  e.make();
  e.queueCard({e.disk1});
  e.r.model->waitForStateFiles();
  {
    std::ofstream filler(state / "filler", std::ios::binary);
    const std::string block(4096, 'f');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
    }
  }
  e.r.model->setQueueEnabled(true);
  e.r.runner->runNextQueuedJob();
  ASSERT_TRUE(e.waitUntilIdle());
  e.r.model->waitForStateFiles();

  EXPECT_EQ(e.r.model->phase(), "所选范围的全部副本已通过 SHA256 校验");
  const auto message = e.r.model->message().toStdString();
  for (const char* told :
       {"3 个文件副本已拷贝，0 个已复核跳过。", "报告保存失败：", "历史保存失败：", "队列保存失败："})
    EXPECT_NE(message.find(told), std::string::npos) << told << " in " << message;
  ASSERT_EQ(e.r.model->history().size(), 1u);
  EXPECT_EQ(e.r.model->history().at(0).id, e.r.model->queue().at(0).historyID);
  EXPECT_EQ(e.r.model->history().at(0).status, "已完成");
  EXPECT_EQ(e.r.model->queue().at(0).status, Status::completed);

  // Room again: the next save of any state file brings the others up to date.
  std::filesystem::remove(state / "filler");
  e.r.model->setSetting("project", QStringLiteral("P"));
  e.r.model->waitForStateFiles();
  const auto storedHistory = StorrowCore::json::parse(contents(state / "history.json"));
  ASSERT_FALSE(storedHistory.empty());
  EXPECT_EQ(storedHistory.at(0).at("status"), "已完成");
  EXPECT_EQ(StorrowCore::json::parse(contents(state / "queue.json")).at(0).at("status"), "completed");

  e.r.runner.reset();
  e.r.model.reset();
  e.make();
  ASSERT_EQ(e.r.model->history().size(), 1u);
  EXPECT_EQ(e.r.model->history().at(0).status, "已完成");
  e.r.runner.reset();
  e.r.model.reset();
  ::umount2(state.c_str(), MNT_DETACH);
}

// The program ends in the middle of a job: started again over the same state folder, the job
// shows as interrupted, and resuming it completes it under the same history entry; a copy
// published before the end is found again as a skip, not copied anew.
TEST(EndToEnd, AJobCutOffByTheProgramsEndResumesUnderItsHistoryEntry) {
  RUN_IN_PRIVATE_MOUNT_NAMESPACE();
  EndToEnd e;
  ASSERT_NO_FATAL_FAILURE(e.queueFourClips());
  const std::string historyID = e.r.model->queue().at(0).historyID;
  bool ended = false;
  QObject::connect(e.r.model.get(), &StorrowModel::completedCountChanged, e.r.model.get(), [&] {
    if (e.r.model->completedCount() >= 1) ended = true;
  });
  e.r.model->setQueueEnabled(true);
  e.r.runner->runNextQueuedJob();
  ASSERT_TRUE(QTest::qWaitFor([&] { return ended; }, 60000));
  // The program's end: the runner goes first (it cancels the job and joins its worker), then
  // the model; neither records an ending.
  e.r.runner.reset();
  e.r.model.reset();
  std::set<std::string> published;  // copies under their final names when the program ended
  for (const auto& item : std::filesystem::recursive_directory_iterator(e.disk1))
    if (item.is_regular_file() && item.path().extension() == ".MP4") published.insert(item.path().filename().string());

  e.make();
  ASSERT_EQ(e.r.model->queue().size(), 1u);
  EXPECT_EQ(e.r.model->queue().at(0).status, Status::interrupted);
  EXPECT_EQ(e.r.model->history().at(0).id, historyID);
  EXPECT_EQ(e.r.model->history().at(0).status, "已中断");

  e.r.runner->resumeQueuedJob(QString::fromStdString(e.r.model->queue().at(0).id));
  ASSERT_TRUE(QTest::qWaitFor([&] { return e.r.model->queue().at(0).status == Status::completed; }, 60000));
  ASSERT_EQ(e.r.model->history().size(), 1u);
  EXPECT_EQ(e.r.model->history().at(0).id, historyID);
  EXPECT_EQ(e.r.model->history().at(0).status, "已完成");
  EXPECT_EQ(e.r.model->history().at(0).count, 4);
  ASSERT_TRUE(e.r.model->history().at(0).reportPath);
  EXPECT_EQ(skippedNames(*e.r.model->history().at(0).reportPath), published);
  for (int i = 0; i < 4; ++i) {
    auto name = "CLIP" + std::to_string(i) + ".MP4";
    EXPECT_TRUE(contents(find(e.disk1, name)) == contents(e.card / "DCIM" / name)) << name;
  }
  EXPECT_FALSE(hasPartial(e.disk1));
  e.r.model->setQueueEnabled(false);
}

}  // namespace
