/*
 * Answers the mount questions of the destination cards by asking the model's volume service at
 * each call, so a later answer reflects the state at that time. The closures hold a reference to
 * the model, not a copy.
 */
#include "Views/Workbench/DestinationMounts.h"

#include "Model/JobVolumes.h"
#include "Model/StorrowModel.h"

namespace Quillmere {

TargetStatusModel::MountQuestions destinationMountQuestions(StorrowModel& model) {
  TargetStatusModel::MountQuestions questions;
  questions.fileSystemIsLocal = [&model](std::uint64_t fileSystem) {
    return model.services().volumes->fileSystemIsLocal(fileSystem);
  };
  questions.readLocalFileSystems = [&model] { return model.services().volumes->readLocalFileSystems(); };
  questions.diskAway = [&model](const std::string& path) {
    auto& volumes = *model.services().volumes;
    // The running or waiting job knows the volume each of its destinations was on.
    std::optional<std::string> recorded;
    // With no active job, or none in the queue with its ID, recorded stays empty and volumeAway
    // gets only the path and the current mounts.
    const auto active = model.activeJobID().toStdString();
    if (!active.empty())
      for (const auto& job : model.queue())
        if (job.historyID == active) recorded = recordedTargetVolume(job, path);
    return volumeAway(path, recorded, volumes, volumes.mountPoints());
  };
  return questions;
}

}  // namespace Quillmere
