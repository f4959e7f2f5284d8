// Telling a job that waits for its volumes that they may be back.
#include "Model/StorrowModel.h"

#include "Runner/RunnerTexts.h"

namespace Quillmere {

bool StorrowModel::missingMedia(const StorrowCore::CopyConfiguration& configuration) const {
  // One look at the mount table (hidden mounts included) for all paths of the job.
  auto mountPoints = services_.volumes->mountPoints();
  const auto& layout = services_.volumes->layout();
  if (layout.isMissing(configuration.source, mountPoints)) return true;
  for (const auto& destination : configuration.destinations)
    if (layout.isMissing(destination, mountPoints)) return true;
  return false;
}

void StorrowModel::mediaReconnected() {
  if (!busy_ || activeJobID_.isEmpty()) return;
  auto active = activeJobID_.toStdString();
  for (const auto& job : queue_) {
    if (job.historyID != active || job.status != QueueJob::Status::waitingForMedia) continue;
    // The relaunch itself is left to the runner's wait loop.
    if (!missingMedia(job.configuration)) setPhase(QString::fromUtf8(RunnerTexts::mediaReconnected));
    return;
  }
}

}  // namespace Quillmere
