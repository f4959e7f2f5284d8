// Missing volumes, their identity and the wait for them: which paths count as missing, that
// the engine is never called while one is, the wait loop's passes, and stop and pause while
// a job waits.
#include <gtest/gtest.h>

#include "RunnerHarness.h"

using namespace Quillmere;
using namespace RunnerTesting;
using Status = QueueJob::Status;

namespace {

TEST(MissingMedia, OnlyAVolumeThatHeldThePathAndIsGoneMakesItMissing) {
  struct Row {
    const char* what;
    const char* path;
    std::optional<std::string> recordedVolume;
    std::vector<std::filesystem::path> mounted;
    std::vector<std::filesystem::path> gone;
    bool missing;
  };
  std::vector<Row> rows{
      {"fstab mount folder, unmounted", "/mnt/backup/photos", "/mnt/backup", {"/"}, {}, true},
      {"fstab mount folder, mounted", "/mnt/backup/photos", "/mnt/backup", {"/", "/mnt/backup"}, {}, false},
      {"plain folder under /mnt on the system disk", "/mnt/plain/photos", "/", {"/"}, {}, false},
      {"home folder", "/home/alice/copies", "/", {"/"}, {}, false},
      {"card still listed, device gone",
       "/media/CARD/DCIM",
       "/media/CARD",
       {"/", "/media/CARD"},
       {"/media/CARD"},
       true},
      {"separate /srv disk unmounted", "/srv/archive", "/srv", {"/"}, {}, true},
      {"nothing recorded, below a removable root", "/media/CARD/DCIM", std::nullopt, {"/"}, {}, true},
      {"nothing recorded, below a mounted root", "/media/CARD/DCIM", std::nullopt, {"/", "/media/CARD"}, {}, false},
      {"nothing recorded, device gone", "/media/CARD/DCIM", std::nullopt, {"/", "/media/CARD"}, {"/media/CARD"}, true},
      {"nothing recorded, elsewhere", "/mnt/plain/x", std::nullopt, {"/"}, {}, false},
      // The card's mount folder may stay behind; a mount below it is no card.
      {"nothing recorded, only a folder below the card mounted",
       "/media/CARD/DCIM/x",
       std::nullopt,
       {"/", "/media/CARD/DCIM"},
       {},
       true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    RunnerHarness r;
    r.make();
    r.h.volumes->otherMountPoints = row.mounted;
    r.h.volumes->goneDevices = row.gone;
    auto asSource = r.job("s");
    asSource.source = row.path;
    asSource.configuration.source = row.path;
    asSource.sourceVolumePath = row.recordedVolume;
    EXPECT_EQ(r.runner->missingMedia(asSource), row.missing);
    auto asDestination = r.job("d");
    asDestination.configuration.destinations = {row.path};
    if (row.recordedVolume)
      asDestination.targetVolumePaths = std::map<std::string, std::string>{{row.path, *row.recordedVolume}};
    EXPECT_EQ(r.runner->missingMedia(asDestination), row.missing);
    EXPECT_EQ(r.runner->firstMissingPath(asDestination),
              row.missing ? std::optional<std::string>(row.path) : std::nullopt);
  }
}

TEST(MissingMedia, IdentityComparesTheRecordedUUIDs) {
  RunnerHarness r;
  r.make();
  auto job = r.job("a");
  auto destination = job.targets[0];
  r.h.volumes->volumes = {MountedVolume{job.source, "CARD", std::string("C-1"), std::nullopt},
                          MountedVolume{destination, "DISK", std::string("D-1"), std::nullopt}};
  struct Row {
    std::optional<std::string> source;
    std::optional<std::map<std::string, std::string>> targets;
    bool matches;
  };
  std::vector<Row> rows{
      {std::nullopt, std::nullopt, true},
      {"C-1", std::map<std::string, std::string>{{destination, "D-1"}}, true},
      {"C-2", std::nullopt, false},
      {std::nullopt, std::map<std::string, std::string>{{destination, "D-2"}}, false},  // only the destination checked
      {std::nullopt, std::map<std::string, std::string>{{"/nowhere/at/all", "D-1"}}, false},  // unreadable
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    job.sourceVolumeUUID = rows[i].source;
    job.targetVolumeUUIDs = rows[i].targets;
    EXPECT_EQ(r.runner->sourceIdentityMatches(job), rows[i].matches) << "row " << i;
  }
  // A recorded source UUID that cannot be read now is no match: the source is not placed on any
  // volume, or its volume reports no UUID.
  job.targetVolumeUUIDs.reset();
  job.sourceVolumeUUID = "C-1";
  ASSERT_TRUE(r.runner->sourceIdentityMatches(job));
  auto unplaced = job;
  unplaced.source = "/nowhere/at/all";
  EXPECT_FALSE(r.runner->sourceIdentityMatches(unplaced));
  r.h.volumes->volumes[0].uuid.reset();
  EXPECT_FALSE(r.runner->sourceIdentityMatches(job));
}

// A job whose backup disk is a mount folder of the system (/mnt/backup), recorded when queued.
struct Waiting : ::testing::Test {
  RunnerHarness r;
  QueueJob job;
  std::filesystem::path backup{"/mnt/backup"};

  void SetUp() override {
    r.make();
    r.script = returning({record("a.jpg", "/mnt/backup/a.jpg", 10)});
    job = r.job("a");
    job.targets.push_back("/mnt/backup/photos");
    job.configuration.destinations.push_back("/mnt/backup/photos");
    job.targetVolumePaths = std::map<std::string, std::string>{{"/mnt/backup/photos", "/mnt/backup"}};
    job.targetVolumeUUIDs = std::map<std::string, std::string>{{"/mnt/backup/photos", "B-1"}};
  }
  void plugBackup(const std::string& uuid) {
    r.h.volumes->volumes = {MountedVolume{backup, "backup", uuid, std::nullopt}};
  }
  void unplugBackup() { r.h.volumes->volumes.clear(); }
};

TEST_F(Waiting, TheEngineIsNotCalledWhileAVolumeIsAwayAndTheJobWaits) {
  unplugBackup();
  // What the queue row says when the engine is called again for this job.
  std::vector<std::pair<Status, std::string>> rowAtRelaunch;
  r.script = [&, engine = r.script](const auto& c, auto& control, auto& onRecord, auto& progress) {
    if (r.model->activeJobID() == "H-a") rowAtRelaunch.emplace_back(r.queued("a").status, r.queued("a").detail);
    return engine(c, control, onRecord, progress);
  };
  r.startQueue({job, r.job("next")});
  EXPECT_EQ(r.engineCalls, 0);
  EXPECT_EQ(r.queued("a").status, Status::waitingForMedia);
  EXPECT_EQ(r.queued("a").detail, "/mnt/backup/photos：存储卷未挂载");
  const HistoryEntry* e = r.entry("a");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->status, "等待设备重连");
  ASSERT_TRUE(e->reportPath);  // the failed run's report, written before the wait
  EXPECT_TRUE(r.model->busy());
  EXPECT_EQ(r.inhibitor->held, 1);
  EXPECT_TRUE(r.outcomes.empty());
  EXPECT_EQ(r.queued("next").status, Status::queued);

  // Passes while the disk is away do nothing; a pause holds the relaunch back.
  r.tick();
  r.tick();
  EXPECT_EQ(r.engineCalls, 0);
  r.runner->togglePause();
  EXPECT_EQ(r.model->phase(), "已暂停 · 保持设备连接");
  EXPECT_EQ(r.queued("a").status, Status::waitingForMedia);  // the row keeps waiting
  plugBackup("B-1");
  r.tick();
  EXPECT_EQ(r.engineCalls, 0);
  r.runner->togglePause();
  emit r.model->volumesChanged();
  EXPECT_EQ(r.model->phase(), "设备已重新连接，准备复核恢复");
  r.tick();
  EXPECT_EQ(r.engineCalls, 2);  // the job, then the next one
  EXPECT_EQ(rowAtRelaunch, (std::vector<std::pair<Status, std::string>>{{Status::running, "设备已连接，复核恢复"}}));
  EXPECT_EQ(r.queued("a").status, Status::completed);
  ASSERT_TRUE(r.entry("a"));
  EXPECT_EQ(r.entry("a")->status, "已完成");
  EXPECT_EQ(r.queued("next").status, Status::completed);
  EXPECT_EQ(r.outcomes, (std::vector<TransferOutcome>{TransferOutcome::completed, TransferOutcome::completed}));
  EXPECT_EQ(r.inhibitor->held, 0);
  EXPECT_EQ(r.inhibitor->reasons.size(), 2u);  // one hold per job, kept over the wait
}

TEST_F(Waiting, OtherVolumesUnderTheSameNamesFailTheJob) {
  unplugBackup();
  r.startQueue({job, r.job("next")});
  ASSERT_EQ(r.queued("a").status, Status::waitingForMedia);
  plugBackup("B-OTHER");
  r.tick();
  EXPECT_EQ(r.engineCalls, 1);  // only the next job
  EXPECT_EQ(r.queued("a").status, Status::failed);
  EXPECT_EQ(r.queued("a").detail, "重新连接的存储卷身份不匹配，请接回原存储卡和目标盘。");
  ASSERT_TRUE(r.entry("a"));
  EXPECT_EQ(r.entry("a")->status, "失败");
  EXPECT_FALSE(r.entry("a")->reportPath);
  EXPECT_EQ(r.phaseAtEnd.at(0), "重新连接的存储卷身份不匹配，请接回原存储卡和目标盘。");
  EXPECT_EQ(r.outcomes.at(0), TransferOutcome::warning);
  EXPECT_EQ(r.queued("next").status, Status::completed);
}

TEST_F(Waiting, StopEndsTheWaitAtOnceAndKeepsTheReport) {
  unplugBackup();
  r.startQueue({job, r.job("next")});
  ASSERT_TRUE(r.entry("a"));
  auto report = r.entry("a")->reportPath;
  ASSERT_TRUE(report);
  r.runner->stop();
  EXPECT_EQ(r.queued("a").status, Status::cancelled);
  EXPECT_EQ(r.queued("a").detail, "用户取消设备等待");
  EXPECT_EQ(r.entry("a")->status, "已终止");
  EXPECT_EQ(r.entry("a")->detail, "用户取消设备等待");
  EXPECT_EQ(r.entry("a")->reportPath, report);
  EXPECT_EQ(r.phaseAtEnd.at(0), "正在终止，等待文件释放");
  EXPECT_EQ(r.outcomes.at(0), TransferOutcome::cancelled);
  // The loop is gone: the disk coming back starts nothing for this job.
  plugBackup("B-1");
  r.tick();
  EXPECT_EQ(r.queued("a").status, Status::cancelled);
  EXPECT_EQ(r.outcomes.size(), 2u);  // and the next job's
}

TEST_F(Waiting, TheAnnouncementIsOnlyForTheActiveWaitingJob) {
  unplugBackup();
  r.startQueue({job});
  const QString waitingPhase = r.model->phase();
  // Another volume comes or goes while the backup disk is still away: nothing to announce.
  emit r.model->volumesChanged();
  EXPECT_EQ(r.model->phase(), waitingPhase);
  plugBackup("B-1");
  r.model->setActiveJobID("H-other");
  emit r.model->volumesChanged();
  EXPECT_EQ(r.model->phase(), waitingPhase);
  r.model->setActiveJobID("H-a");
  r.model->setBusy(false);
  emit r.model->volumesChanged();
  EXPECT_EQ(r.model->phase(), waitingPhase);
  r.model->setBusy(true);
  emit r.model->volumesChanged();
  EXPECT_EQ(r.model->phase(), "设备已重新连接，准备复核恢复");
  EXPECT_EQ(r.queued("a").status, Status::waitingForMedia);  // the wait loop relaunches it
}

TEST_F(Waiting, QuitDuringAWaitTerminatesOnce) {
  unplugBackup();
  r.startQueue({job, r.job("next")});
  r.model->setQuitWhenFinished(true);
  r.runner->stop();
  EXPECT_EQ(r.terminated, 1);
  EXPECT_EQ(r.queued("next").status, Status::queued);
  EXPECT_FALSE(r.model->queueEnabled());
}

TEST_F(Waiting, AFolderOnTheSystemDiskIsNeverWaitedFor) {
  // The same job queued while /mnt/backup was a plain folder of the root file system.
  job.targetVolumePaths = std::map<std::string, std::string>{{"/mnt/backup/photos", "/"}};
  job.targetVolumeUUIDs.reset();
  r.script = throwing(StorrowCore::StorrowError::io("/mnt/backup/photos：Permission denied"));
  r.startQueue({job});
  for (int i = 0; i < 3; ++i) r.tick();
  EXPECT_EQ(r.queued("a").status, Status::failed);
  ASSERT_TRUE(r.entry("a"));
  EXPECT_EQ(r.entry("a")->status, "失败");
  EXPECT_FALSE(r.model->busy());
}

}  // namespace
