/*
 * Answers from a job's status, detail and historyID which actions it allows; callers pass in the
 * history and the active id, so no state is kept here.
 */
#include "Runner/QueueJobRules.h"

#include "Runner/RunnerTexts.h"

namespace Quillmere {

bool hasWarning(const QueueJob& job) { return job.detail.starts_with(RunnerTexts::warningDetailPrefix); }

bool canRetry(const QueueJob& job, const std::vector<HistoryEntry>& history) {
  switch (job.status) {
    case QueueJob::Status::failed:
    case QueueJob::Status::cancelled:
    case QueueJob::Status::interrupted: return true;
    case QueueJob::Status::completed:
      for (const auto& entry : history)
        if (entry.id == job.historyID && entry.status == RunnerTexts::statusCompletedWithSkips) return true;
      return false;
    default: return false;
  }
}

bool isActiveJob(const QueueJob& job, const std::string& activeJobID) {
  // The empty test matters: without it, a job with an empty historyID would count as active while
  // nothing runs.
  return !activeJobID.empty() && activeJobID == job.historyID;
}

bool canDeleteQueuedJob(const QueueJob& job, const std::string& activeJobID) {
  return !isActiveJob(job, activeJobID) && !isBusyStatus(job.status);
}

}  // namespace Quillmere
