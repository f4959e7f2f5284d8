/*
 * Derives what a queue row and the queue header show from plain job data, keeping no state between
 * calls. presentQueueRow first settles whether the job has a warning and whether its status is
 * busy, then uses those answers for the icon, colours, label, help text and live block. The rules
 * for retry, delete, warnings and the active job come from the shared job rules, so this code only
 * maps their answers to texts and flags. The header rules look at the whole queue instead of one
 * job.
 */
#include "Views/Pages/QueueRow.h"

#include <algorithm>
#include <cmath>

#include "Runner/QueueJobRules.h"
#include "StorrowCore/Enumerations.h"
#include "Views/Pages/PageTexts.h"
#include "Views/Pages/RowPaths.h"
#include "Views/Pages/SkeletonDateFormatter.h"

namespace Quillmere {
namespace {

// Only an empty value gets the fallback; one made of spaces is shown as it is.
QString orFallback(const std::string& value, const char* fallback) {
  return value.empty() ? QString::fromUtf8(fallback) : QString::fromStdString(value);
}

// True when at least one job has one of the statuses; an empty queue gives false.
bool anyJob(const std::vector<QueueJob>& queue, std::initializer_list<QueueJob::Status> statuses) {
  return std::any_of(queue.begin(), queue.end(), [&](const QueueJob& job) {
    return std::find(statuses.begin(), statuses.end(), job.status) != statuses.end();
  });
}

}  // namespace

QString queueStatusLabel(QueueJob::Status status) {
  switch (status) {
    case QueueJob::Status::queued: return QString::fromUtf8(PageTexts::queueQueued);
    case QueueJob::Status::running: return QString::fromUtf8(PageTexts::queueRunning);
    case QueueJob::Status::paused: return QString::fromUtf8(PageTexts::queuePaused);
    case QueueJob::Status::waitingForMedia: return QString::fromUtf8(PageTexts::queueWaitingForMedia);
    case QueueJob::Status::interrupted: return QString::fromUtf8(PageTexts::queueInterrupted);
    case QueueJob::Status::completed: return QString::fromUtf8(PageTexts::queueCompleted);
    case QueueJob::Status::failed: return QString::fromUtf8(PageTexts::queueFailed);
    case QueueJob::Status::cancelled: return QString::fromUtf8(PageTexts::queueCancelled);
  }
  // Reached only by a value outside the enumerators. With no default case above, the compiler can
  // point out a status that was added without a label.
  return {};
}

QueueRowView presentQueueRow(const QueueJob& job, const std::vector<HistoryEntry>& history,
                             const std::string& activeJobID) {
  using Status = QueueJob::Status;
  const bool warning = hasWarning(job);
  const bool busy = isBusyStatus(job.status);
  // A warning and a failure share the orange colour but keep different icons and labels.
  const bool alarming = warning || job.status == Status::failed;

  QueueRowView row;
  row.id = QString::fromStdString(job.id);
  row.historyID = QString::fromStdString(job.historyID);
  row.title = pathTitle(job.source);
  // The first match wins, so the warning test must stay on top: a completed job with a warning
  // shows the triangle and not the check mark.
  if (warning)
    row.iconName = QStringLiteral("exclamationmark.triangle.fill");
  else if (job.status == Status::failed)
    row.iconName = QStringLiteral("exclamationmark.circle");
  else if (job.status == Status::completed)
    row.iconName = QStringLiteral("checkmark.circle.fill");
  else if (busy)
    row.iconName = QStringLiteral("arrow.triangle.2.circlepath");
  else
    row.iconName = QStringLiteral("rectangle.stack");
  row.iconColor = alarming ? QStringLiteral("orange") : QStringLiteral("accent");
  row.statusLabel = warning ? QString::fromUtf8(PageTexts::queueWarning) : queueStatusLabel(job.status);
  row.statusColor = alarming ? QStringLiteral("orange") : QStringLiteral("muted");
  row.createdText = SkeletonDateFormatter::format(job.createdAt, "MMMdjmm");

  // One button serves both directions, and its title is set only when it is shown; otherwise
  // pauseTitle stays empty.
  row.pauseShown = job.status == Status::running || job.status == Status::paused;
  if (row.pauseShown)
    row.pauseTitle = QString::fromUtf8(job.status == Status::running ? PageTexts::pause : PageTexts::resume);
  // A job waiting for media offers retry whatever the history says; for other statuses canRetry
  // decides with the history.
  row.retryShown = job.status == Status::waitingForMedia || canRetry(job, history);
  row.deleteEnabled = canDeleteQueuedJob(job, activeJobID);
  row.deleteHelp = QString::fromUtf8(busy ? PageTexts::removeBusyHelp : PageTexts::removeHelp);
  // A failed or interrupted job can still be cancelled; only completed and cancelled ones cannot.
  row.cancelShown = job.status != Status::completed && job.status != Status::cancelled;

  row.project = orFallback(job.project, PageTexts::unnamedProject);
  row.camera = orFallback(job.cameraLabel, PageTexts::unassignedCamera);
  row.card = orFallback(job.cardLabel, PageTexts::cardFromSource);
  auto mode = StorrowCore::rawValue(job.configuration.verify);
  // The length is passed along, so the raw value needs no terminating NUL.
  row.verify = QString::fromUtf8(mode.data(), static_cast<qsizetype>(mode.size())).toUpper();
  row.source = QString::fromStdString(job.source);
  row.destinations = destinationLines(job.targets, job.namespace_);
  row.detail = QString::fromStdString(job.detail);
  // Both tests are needed: a busy status alone would not tie the live block to the job whose
  // progress the model reports.
  row.liveShown = busy && isActiveJob(job, activeJobID);
  return row;
}

QString stageLabel(const QString& transferStage) {
  const bool copy = StorrowCore::copyStageFromRaw(transferStage.toStdString()) == StorrowCore::CopyStage::copy;
  return QString::fromUtf8(copy ? PageTexts::stageCopy : PageTexts::stageVerify);
}

// Gives a whole percentage from 0 to 100. For 0.456 the product is 45.6 and the text "45%"; 1.5 is
// clamped to "100%" and -0.2 to "0%". NaN and the infinities give "0%", and they are sorted out
// before the cast because converting NaN to int is undefined.
QString stagePercentText(double stageProgress) {
  // Cut, not rounded: 0.999 shows 99%, so 100% means the stage is done.
  double percent = std::isfinite(stageProgress) ? std::clamp(stageProgress, 0.0, 1.0) * 100 : 0;
  return QString::number(static_cast<int>(std::floor(percent))) + QStringLiteral("%");
}

// Paused jobs and jobs waiting for media do not count here, though they do for canStopAll.
bool canRunQueue(bool busy, const std::vector<QueueJob>& queue) {
  return !busy && anyJob(queue, {QueueJob::Status::queued});
}

bool canStopAll(bool busy, const std::vector<QueueJob>& queue) {
  return busy || anyJob(queue, {QueueJob::Status::queued, QueueJob::Status::waitingForMedia, QueueJob::Status::paused});
}

}  // namespace Quillmere
