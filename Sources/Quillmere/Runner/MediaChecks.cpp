// Whether a job's volumes are there and the same, and the wait for them to come back.
#include <QPointer>

#include "Model/JobVolumes.h"
#include "Model/PathText.h"
#include "Model/StorrowModel.h"
#include "Runner/JobRunner.h"
#include "Runner/QueueJobRules.h"
#include "Runner/RunnerTexts.h"

namespace Quillmere {

// One list of mount points serves all checks, so every path is judged against the same moment. The
// source is examined before the destinations, so when several are away the source is the one
// returned.
std::optional<std::string> JobRunner::firstMissingPath(const QueueJob& job) const {
  auto& volumes = *model_.services().volumes;
  const auto mountPoints = volumes.mountPoints();
  const auto& c = job.configuration;
  if (volumeAway(c.source, job.sourceVolumePath, volumes, mountPoints)) return c.source.string();
  for (const auto& destination : c.destinations)
    if (volumeAway(destination, recordedTargetVolume(job, destination), volumes, mountPoints))
      return destination.string();
  return std::nullopt;
}

bool JobRunner::missingMedia(const QueueJob& job) const { return firstMissingPath(job).has_value(); }

// Only UUIDs recorded with the job are compared; a job without a recorded source UUID passes that
// check. A path whose volume is not found yields nullopt, which differs from a recorded UUID and
// therefore counts as a mismatch.
bool JobRunner::sourceIdentityMatches(const QueueJob& job) const {
  auto& volumes = *model_.services().volumes;
  auto uuidOf = [&](const std::string& path) -> std::optional<std::string> {
    auto volume = volumes.volumeHolding(path);
    if (!volume) return std::nullopt;
    return volume->uuid;
  };
  if (job.sourceVolumeUUID && uuidOf(job.source) != job.sourceVolumeUUID) return false;
  if (job.targetVolumeUUIDs)
    for (const auto& [path, uuid] : *job.targetVolumeUUIDs)
      if (uuidOf(path) != uuid) return false;
  return true;
}

// Raising the generation retires any earlier wait: its pending timer still fires, but waitPass
// returns at its first check. The first pass runs at once, without the one-second delay.
void JobRunner::waitForMedia(const QueueJob& job) {
  auto generation = ++waitGeneration_;
  waitPass(job, generation);
}

void JobRunner::waitPass(const QueueJob& job, quint64 generation) {
  if (generation != waitGeneration_) return;
  // The loop ends here without touching the job's status once another job, or none, is active.
  if (!isActiveJob(job, model_.activeJobID().toStdString()) || model_.stopping()) return;
  // A pause keeps the loop polling even when all volumes are back, so nothing is relaunched until
  // the pause is lifted.
  if (model_.paused() || missingMedia(job)) {
    // The timer may fire after the runner is gone, which the QPointer detects. The job is captured
    // by value because the caller's reference need not last until then.
    QPointer<JobRunner> self(this);
    services_.afterOneSecond([self, job, generation] {
      if (self) self->waitPass(job, generation);
    });
    return;
  }
  if (sourceIdentityMatches(job)) {
    updateQueue(job.historyID, QueueJob::Status::running, RunnerTexts::reconnectedResuming);
    control_ = std::make_shared<StorrowCore::CopyControl>();
    launchWorker(job, control_);
    return;
  }
  rescanRefusedSource(job);
  QString text = QString::fromUtf8(RunnerTexts::reconnectMismatch);
  model_.setMessage(text);
  model_.setPhase(text);
  updateQueue(job.historyID, QueueJob::Status::failed, RunnerTexts::reconnectMismatch);
  model_.changeHistoryEntry(job.historyID, [](HistoryEntry& entry) {
    entry.status = RunnerTexts::statusFailed;
    entry.detail = RunnerTexts::reconnectMismatch;
    // A refused job must not keep pointing at an earlier report.
    entry.reportPath.reset();
  });
  model_.saveHistory();
  notify(TransferOutcome::warning);
  finishTask();
}

void JobRunner::rescanRefusedSource(const QueueJob& job) {
  // The scan clears the message line and the success flag; the refusal sets them after it.
  if (standardizedPath(fsPath(model_.selectedSource())) == standardizedPath(job.configuration.source)) model_.scan();
}

// Changes the phase text only, and only for an active job in the waiting status whose volumes are
// all present.
void JobRunner::mediaReconnected() {
  if (!model_.busy()) return;
  const QueueJob* active = activeQueueJob();
  if (!active || active->status != QueueJob::Status::waitingForMedia) return;
  // The relaunch itself is left to the next pass of the wait loop.
  if (!missingMedia(*active)) model_.setPhase(QString::fromUtf8(RunnerTexts::mediaReconnected));
}

}  // namespace Quillmere
