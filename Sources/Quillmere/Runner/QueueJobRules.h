// Which actions a queued job offers, shared by the queue control and the queue page: the warning
// a finished job's detail carries, whether a job may be retried and whether it may be removed
// from the list (the busy statuses are isBusyStatus of Model/QueueJob.h). Pure; any thread.
#pragma once

#include <string>
#include <vector>

#include "Model/HistoryEntry.h"
#include "Model/QueueJob.h"

namespace Quillmere {

// The job finished but skipped same-name files with different content: its detail begins
// with "警告：".
bool hasWarning(const QueueJob& job);

// failed, cancelled and interrupted jobs; a completed one only when a history entry with its
// historyID closed as "完成（有跳过）".
bool canRetry(const QueueJob& job, const std::vector<HistoryEntry>& history);

// Neither the active job (activeJobID, empty when none) nor in a busy status.
bool canDeleteQueuedJob(const QueueJob& job, const std::string& activeJobID);

// The job is the one being run or awaited.
bool isActiveJob(const QueueJob& job, const std::string& activeJobID);

}  // namespace Quillmere
