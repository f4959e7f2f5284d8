// Which queued job runs next, and the user's actions on jobs.
#include "Model/StorrowModel.h"
#include "Runner/JobRunner.h"
#include "Runner/QueueJobRules.h"
#include "Runner/RunnerTexts.h"

namespace Quillmere {

void JobRunner::runNextQueuedJob() {
  // A loop, not a recursion: a job refused at its start (other volumes under the same names)
  // hands on to the next queued one here.
  while (!model_.ejectingCard() && model_.queueEnabled() && !model_.busy()) {
    const QueueJob* next = nullptr;
    // The first queued job in list order wins; the list order is the running order.
    for (const auto& job : model_.queue())
      if (job.status == QueueJob::Status::queued) {
        next = &job;
        break;
      }
    if (!next) return;
    // A copy, because next points into the model's queue, which runJob may change.
    QueueJob job = *next;
    runJob(job);
    if (model_.busy()) return;
    // Refused: its status moved on. Anything else left it queued, and trying again would spin.
    const QueueJob* after = nullptr;
    // Looked up again by id, since the earlier pointer may no longer be valid.
    for (const auto& candidate : model_.queue())
      if (candidate.id == job.id) {
        after = &candidate;
        break;
      }
    if (after && after->status == QueueJob::Status::queued) return;
  }
}

void JobRunner::stopAll() {
  // Switched off first: runNextQueuedJob tests this flag, so it starts nothing more when the
  // active job ends.
  model_.setQueueEnabled(false);
  auto jobs = model_.queue();
  for (auto& job : jobs)
    if (job.status == QueueJob::Status::queued) {
      job.status = QueueJob::Status::interrupted;
      job.detail = RunnerTexts::queueStopped;
    }
  model_.setQueue(std::move(jobs));
  // The loop above changes queued jobs only; the job under way is ended through stop().
  if (model_.busy()) stop();
  model_.saveQueue();
}

bool JobRunner::canRetry(const QueueJob& job) const { return Quillmere::canRetry(job, model_.history()); }

bool JobRunner::canRetry(const QString& id) const {
  const QueueJob* job = findByID(id);
  return job && canRetry(*job);
}

// Puts a job back in the queue and starts the queue. The active job is not queued a second time;
// it is only taken out of its pause, if it is in one.
void JobRunner::resumeQueuedJob(const QString& id) {
  const QueueJob* found = findByID(id);
  if (!found || found->status == QueueJob::Status::running) return;
  // A completed job may run again only if its history entry says files were skipped.
  if (found->status == QueueJob::Status::completed && !canRetry(*found)) return;
  if (isActiveJob(*found, model_.activeJobID().toStdString())) {
    if (model_.paused()) togglePause();
    return;
  }
  // The id is captured by value, because found points into the queue that this call changes.
  setJobState([id = found->id](const QueueJob& job) { return job.id == id; }, QueueJob::Status::queued,
              RunnerTexts::resumeDetail);
  // During an ejection the job stays queued, and neither is the queue switched on nor a job
  // started.
  if (model_.ejectingCard()) return;
  model_.setQueueEnabled(true);
  runNextQueuedJob();
}

void JobRunner::cancelQueuedJob(const QString& id) {
  const QueueJob* found = findByID(id);
  if (!found) return;
  // The active job has a run or a wait to end, so it goes through stop() instead of a plain status
  // change.
  if (isActiveJob(*found, model_.activeJobID().toStdString())) {
    stop();
    return;
  }
  setJobState([id = found->id](const QueueJob& job) { return job.id == id; }, QueueJob::Status::cancelled,
              RunnerTexts::userCancelled);
}

bool JobRunner::canDeleteQueuedJob(const QueueJob& job) const {
  return Quillmere::canDeleteQueuedJob(job, model_.activeJobID().toStdString());
}

bool JobRunner::canDeleteQueuedJob(const QString& id) const {
  const QueueJob* job = findByID(id);
  return job && canDeleteQueuedJob(*job);
}

void JobRunner::deleteQueuedJob(const QString& id) {
  const QueueJob* found = findByID(id);
  if (!found || !canDeleteQueuedJob(*found)) return;
  // Copied before the queue is replaced, since its id and historyID are needed afterwards.
  auto removed = *found;
  auto jobs = model_.queue();
  std::erase_if(jobs, [&](const QueueJob& job) { return job.id == removed.id; });
  model_.setQueue(std::move(jobs));
  // retryableJob looks for this id first, so it must not go on naming a removed job.
  if (model_.lastAttemptHistoryID().toStdString() == removed.historyID) model_.setLastAttemptHistoryID({});
  model_.saveQueue();
  model_.setMessage(QString::fromUtf8(RunnerTexts::removedFromQueue));
}

// Prefers the job of the last attempt and falls back to the selected source only when that job is
// not in the queue. A last attempt that is found but cannot be retried gives nothing, with no
// fallback.
std::optional<QueueJob> JobRunner::retryableJob() const {
  if (model_.busy()) return std::nullopt;
  const QueueJob* candidate = nullptr;
  auto last = model_.lastAttemptHistoryID().toStdString();
  if (!last.empty())
    for (const auto& job : model_.queue())
      if (job.historyID == last) {
        candidate = &job;
        break;
      }
  if (!candidate && !model_.selectedSource().isEmpty()) {
    auto selected = model_.selectedSource().toStdString();
    // No break here: the last match in the list wins. With a failed job at position 1 and a
    // cancelled one at position 4 for the same source, the one at 4 is taken.
    for (const auto& job : model_.queue())
      if (job.source == selected &&
          (job.status == QueueJob::Status::failed || job.status == QueueJob::Status::cancelled ||
           job.status == QueueJob::Status::interrupted))
        candidate = &job;
  }
  if (candidate && canRetry(*candidate)) return *candidate;
  return std::nullopt;
}

}  // namespace Quillmere
