// The destination cards' questions to the mount table over a real model, with the volume
// service a fake (this machine cannot unplug a disk or mount a network share for a test).
#include <gtest/gtest.h>

#include "ModelHarness.h"
#include "Views/Workbench/DestinationMounts.h"

namespace Quillmere {
namespace {

using ModelTesting::ModelHarness;

TEST(DestinationMounts, ADiskIsAwayWhenItsMountFolderIsLeftOrTheActiveJobsVolumeIsGone) {
  struct Row {
    const char* what;
    const char* destination;  // below the temporary folder
    const char* recorded;     // the volume the job recorded for it, below the temporary folder; "/" as is
    bool jobActive;
    bool backupMounted;  // the disk of mnt/backup
    bool away;
  } rows[] = {
      {"an unmounted disk's empty mount folder", "mnt/backup", nullptr, false, false, true},
      {"the same disk mounted", "mnt/backup", nullptr, false, true, false},
      {"the running job's disk outside the media roots, gone", "srv/archive", "srv", true, false, true},
      {"that disk's folder without a job: a plain folder", "srv/archive", "srv", false, false, false},
      {"a job recorded on the system disk", "srv/archive", "/", true, false, false},
      {"the running job's disk mounted", "mnt/backup", "mnt/backup", true, true, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    ModelHarness harness;
    const auto temp = harness.temp.path();
    harness.volumes->setLayout(MountLayout({temp / "mnt"}));
    std::filesystem::create_directories(temp / "mnt" / "backup");
    std::filesystem::create_directories(temp / "srv" / "archive");
    if (row.backupMounted) harness.volumes->volumes = {MountedVolume{temp / "mnt" / "backup", "backup", "D-1", {}}};
    auto model = harness.make();
    const auto destination = (temp / row.destination).string();
    if (row.recorded) {
      QueueJob job;
      job.id = "J-1";
      job.historyID = "H-1";
      job.status = QueueJob::Status::waitingForMedia;
      job.configuration.destinations = {destination};
      const std::string recorded = std::string(row.recorded) == "/" ? "/" : (temp / row.recorded).string();
      job.targetVolumePaths = std::map<std::string, std::string>{{destination, recorded}};
      model->setQueue({job});
      if (row.jobActive) model->setActiveJobID(QStringLiteral("H-1"));
    }
    auto questions = destinationMountQuestions(*model);
    EXPECT_EQ(questions.diskAway(destination), row.away);
  }
}

TEST(DestinationMounts, TheVolumeServiceSaysWhetherAFileSystemIsLocal) {
  ModelHarness harness;
  harness.volumes->localFileSystems = {{41, true}, {42, false}};
  auto model = harness.make();
  auto questions = destinationMountQuestions(*model);
  EXPECT_EQ(questions.fileSystemIsLocal(41), std::optional<bool>(true));
  EXPECT_EQ(questions.fileSystemIsLocal(42), std::optional<bool>(false));
  EXPECT_EQ(questions.fileSystemIsLocal(43), std::nullopt);
  // The same answers from one read, for the cards of one refresh.
  auto oneRead = questions.readLocalFileSystems();
  EXPECT_EQ(oneRead(41), std::optional<bool>(true));
  EXPECT_EQ(oneRead(42), std::optional<bool>(false));
  EXPECT_EQ(oneRead(43), std::nullopt);
}

}  // namespace
}  // namespace Quillmere
