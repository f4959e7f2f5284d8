// Running one job: the start, the worker's hops back, the end of the job, stop and pause.
#include "Runner/JobRunner.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>

#include <malloc.h>

#include <algorithm>
#include <mutex>
#include <set>

#include "Model/JsonVariant.h"
#include "Model/ModelTexts.h"
#include "Model/StorrowModel.h"
#include "Model/Utf8Text.h"
#include "Runner/RunnerTexts.h"
#include "Runner/TransferSound.h"

namespace Quillmere {
namespace {

class NoSleepInhibitor : public SleepInhibitor {
 public:
  std::unique_ptr<SleepInhibition> inhibit(const std::string&) override { return std::make_unique<SleepInhibition>(); }
};

}  // namespace

RunnerServices defaultRunnerServices(StorrowModel& model) {
  RunnerServices services;
  services.worker = std::make_unique<ThreadJobWorker>();
  services.steadyNow = [] { return std::chrono::steady_clock::now(); };
  services.now = [] { return std::chrono::system_clock::now(); };
  QPointer<StorrowModel> context(&model);
  services.afterOneSecond = [context](std::function<void()> call) {
    if (context) QTimer::singleShot(1000, context.data(), std::move(call));
  };
  services.inhibitor = std::make_shared<NoSleepInhibitor>();
  services.terminate = [] {
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
  };
  services.notifyTransferOutcome = [defaults = model.services().defaults,
                                    sounds = model.services().sounds](TransferOutcome outcome) {
    if (defaults && sounds) TransferSound::notify(outcome, *defaults, *sounds);
  };
  return services;
}

namespace {

// The allocator shrinks a heap's free top only above its trim threshold, and malloc_trim gives
// back the free pages inside every heap but the top of a thread's heap. Left to itself, the
// threshold follows the largest block freed (twice it, up to 64 MiB), so that after a job of
// many files the heaps of the job's threads kept tens of megabytes nobody used, until the window
// ended. A fixed threshold lets each heap shrink as its memory is freed; blocks of 32 MiB and
// more, the most the threshold for mapping a block on its own would grow to, are still mapped.
void keepHeapsTrimmed() {
  static std::once_flag once;
  std::call_once(once, [] {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 20);
  });
}

}  // namespace

JobRunner::JobRunner(StorrowModel& model, RunnerServices services, QObject* parent)
    : QObject(parent), model_(model), services_(std::move(services)) {
  keepHeapsTrimmed();
  if (!services_.inhibitor) services_.inhibitor = std::make_shared<NoSleepInhibitor>();
  connect(&model_, &StorrowModel::activeJobIDChanged, this, &JobRunner::activeJobIDChanged);
  connect(&model_, &StorrowModel::volumesChanged, this, &JobRunner::mediaReconnected);
  // An eject that ends lets an enabled queue go on with its queued jobs.
  connect(&model_, &StorrowModel::ejectingCardChanged, this, [this] {
    if (!model_.ejectingCard()) runNextQueuedJob();
  });
  for (auto signal : {&StorrowModel::busyChanged, &StorrowModel::queueChanged, &StorrowModel::historyChanged,
                      &StorrowModel::lastAttemptHistoryIDChanged, &StorrowModel::selectedSourceChanged})
    connect(&model_, signal, this, &JobRunner::retryableJobChanged);
}

JobRunner::~JobRunner() {
  // Quitting must not wait for a whole copy: the engine throws at its next check point, and
  // whatever the worker posts back afterwards is dropped with this object.
  if (control_) control_->cancel();
  cancelWait();
  services_.worker.reset();
}

QString JobRunner::activeJobID() const { return model_.activeJobID(); }

void JobRunner::setJobState(const std::function<bool(const QueueJob&)>& which, QueueJob::Status status,
                            const std::string& detail) {
  auto jobs = model_.queue();
  auto it = std::find_if(jobs.begin(), jobs.end(), which);
  if (it == jobs.end()) return;
  it->status = status;
  it->detail = detail;
  model_.setQueue(std::move(jobs));
  model_.saveQueue();
}

void JobRunner::updateQueue(const std::string& historyID, QueueJob::Status status, const std::string& detail) {
  setJobState([&](const QueueJob& job) { return job.historyID == historyID; }, status, detail);
}

void JobRunner::notify(TransferOutcome outcome) {
  if (services_.notifyTransferOutcome) services_.notifyTransferOutcome(outcome);
}

void JobRunner::runJob(QueueJob job) {
  if (model_.ejectingCard()) return;
  model_.setCompletedCard(std::nullopt);
  model_.setLastAttemptHistoryID(utf8Text(job.historyID));
  if (!missingMedia(job) && !sourceIdentityMatches(job)) {
    updateQueue(job.historyID, QueueJob::Status::failed, RunnerTexts::identityMismatch);
    rescanRefusedSource(job);
    model_.setPhase(utf8Text(RunnerTexts::phaseNotFinished));
    model_.setSuccess(false);
    model_.setMessage(utf8Text(RunnerTexts::identityMismatch));
    notify(TransferOutcome::warning);
    // The caller's loop goes on with the next queued job.
    return;
  }
  control_ = std::make_shared<StorrowCore::CopyControl>();
  model_.setBusy(true);
  model_.setPaused(false);
  model_.setStopping(false);
  model_.setSuccess(false);
  model_.setMessage({});
  model_.setPhase(utf8Text(RunnerTexts::phasePreparing));
  model_.setProgress(0);
  model_.setStageProgress(0);
  model_.setTransferStage(StorrowCore::CopyStage::copy);
  model_.setCompletedCount(0);
  model_.setWrittenBytes(0);
  model_.setSpeed(utf8Text(RunnerTexts::speedCalculating));
  model_.setEta(utf8Text(ModelTexts::noValue));
  model_.setPlannedCount(0);
  activity_ = services_.inhibitor->inhibit(RunnerTexts::keepAwakeReason);
  model_.setActiveJobID(utf8Text(job.historyID));
  updateQueue(job.historyID, QueueJob::Status::running, model_.phase().toStdString());

  // The entry is changed in place: a long history is never copied here.
  const auto& history = model_.history();
  bool known =
      std::any_of(history.begin(), history.end(), [&](const HistoryEntry& e) { return e.id == job.historyID; });
  if (known) {
    // A resumed or retried job continues its entry in place; its detail stays until it ends.
    model_.changeHistoryEntry(job.historyID, [&](HistoryEntry& entry) {
      entry.status = ModelTexts::statusRunning;
      entry.sourceVolumeUUID = job.sourceVolumeUUID;
    });
  } else {
    HistoryEntry fresh;
    fresh.id = job.historyID;
    fresh.date = services_.now();
    fresh.source = job.source;
    fresh.targets = job.targets;
    fresh.status = ModelTexts::statusRunning;
    fresh.detail = RunnerTexts::entryRunningDetail;
    fresh.namespace_ = job.configuration.relativeFolder;
    fresh.configuration = job.configuration;
    fresh.sourceVolumeUUID = job.sourceVolumeUUID;
    model_.addHistoryEntry(std::move(fresh));
  }
  model_.saveHistory();
  launchWorker(job, control_);
}

void JobRunner::launchWorker(const QueueJob& job, const std::shared_ptr<StorrowCore::CopyControl>& control) {
  quint64 serial = model_.nextLaunchSerial();
  EngineRunInput input{job, model_.stateURL() / "Reports", firstMissingPath(job)};
  QPointer<JobRunner> self(this);
  auto engine = model_.services().engine;
  auto steadyNow = services_.steadyNow;
  auto now = services_.now;
  services_.worker->submit([self, input = std::move(input), control, engine, steadyNow, now, serial] {
    auto historyID = input.job.historyID;
    auto outcome = runEngineJob(input, *control, engine, steadyNow, now, [&](const ProgressReading& reading) {
      QMetaObject::invokeMethod(
          self.data(),
          [self, historyID, serial, reading] {
            if (self) self->publishProgress(historyID, serial, reading);
          },
          Qt::QueuedConnection);
    });
    QMetaObject::invokeMethod(
        self.data(),
        [self, historyID, serial, job = input.job, outcome = std::move(outcome)]() mutable {
          if (!self) return;
          self->finishRun(historyID, serial, job, std::move(outcome));
          // The records of a card of many files were freed just now, on this thread and the
          // worker's: hundreds of megabytes the allocator would otherwise keep from the system.
          // Giving them back walks the whole heap, so it runs beside the window's thread, on the
          // job's worker, which is joined when the runner goes (a thread of Qt's shared pool
          // could still be starting when the program ends).
          self->services_.worker->submit([] { malloc_trim(0); });
        },
        Qt::QueuedConnection);
  });
}

bool JobRunner::isCurrentRun(const std::string& historyID, quint64 serial) const {
  return !historyID.empty() && model_.activeJobID() == utf8Text(historyID) && model_.launchSerial() == serial;
}

void JobRunner::publishProgress(const std::string& historyID, quint64 serial, const ProgressReading& reading) {
  if (!isCurrentRun(historyID, serial) || !model_.busy()) return;
  const auto& p = reading.progress;
  if (model_.stopping())
    model_.setPhase(utf8Text(RunnerTexts::phaseStopping));
  else if (model_.paused())
    model_.setPhase(utf8Text(RunnerTexts::phasePaused));
  else
    model_.setPhase(utf8Text(p.phase));
  model_.setStageProgress(p.stageFraction);
  model_.setTransferStage(p.stage);
  model_.setCurrentFile(utf8Text(p.currentFile));
  model_.setProgress(reading.overall);
  model_.setCompletedCount(static_cast<int>(p.completedFiles));
  model_.setPlannedCount(static_cast<int>(p.totalFiles));
  model_.setWrittenBytes(p.copiedBytes);
  model_.setSpeed(utf8Text(reading.speed));
  model_.setEta(utf8Text(reading.eta));
}

void JobRunner::finishRun(const std::string& historyID, quint64 serial, const QueueJob& job, EngineRunOutcome outcome) {
  if (!isCurrentRun(historyID, serial)) return;
  if (const auto* report = std::get_if<StorrowCore::CopyReport>(&outcome.ending))
    completeJob(job, *report, outcome);
  else
    failJob(job, serial, std::get<RunFailure>(outcome.ending), outcome, 3);
}

void JobRunner::completeJob(const QueueJob& job, const StorrowCore::CopyReport& report,
                            const EngineRunOutcome& outcome) {
  bool verified = report.selectedScopeVerified();
  auto conflicts = std::count_if(report.records.begin(), report.records.end(), [](const StorrowCore::CopyRecord& r) {
    return r.action == StorrowCore::CopyAction::skippedConflict;
  });
  bool reportWritten = outcome.reportPath.has_value();
  // A job is clean only when its report set exists: without it the status would claim a saved report.
  model_.setSuccess(conflicts == 0 && reportWritten);
  model_.setProgress(1.0);
  model_.setStageProgress(1.0);
  model_.setCompletedCount(model_.plannedCount());
  model_.setEta(utf8Text(RunnerTexts::etaDone));
  const auto& verify = job.configuration.verify;
  if (conflicts > 0) {
    model_.setPhase(utf8Text(RunnerTexts::conflictPhasePrefix) + QString::number(conflicts) +
                    utf8Text(RunnerTexts::conflictPhaseSuffix));
  } else if (verified) {
    model_.setPhase(utf8Text(RunnerTexts::verifiedPrefix) +
                    utf8Text(std::string(StorrowCore::rawValue(verify))).toUpper() +
                    utf8Text(RunnerTexts::verifiedSuffix));
  } else {
    model_.setPhase(utf8Text(RunnerTexts::phaseQuickDone));
  }
  QString message;
  if (conflicts > 0) {
    message = utf8Text(RunnerTexts::conflictMessagePrefix) + QString::number(conflicts) +
              utf8Text(RunnerTexts::conflictMessageSuffix);
  } else {
    message = QString::number(report.copiedCount()) + utf8Text(RunnerTexts::copiedMiddle) +
              QString::number(report.skippedCount()) + utf8Text(RunnerTexts::skippedSuffix) +
              utf8Text(verify == StorrowCore::VerificationMode::quick ? RunnerTexts::quickModeNote
                                                                      : RunnerTexts::checkBeforeEject);
    if (!reportWritten) message += utf8Text(RunnerTexts::reportSaveFailed) + utf8Text(outcome.reportError.value_or(""));
  }
  model_.setMessage(message);

  // The written report's counts; without them, the report's records, a file copied to several
  // destinations counting once.
  auto summary = outcome.recordedSummary;
  if (!summary) {
    std::set<std::string> seen;
    std::int64_t bytes = 0;
    for (const auto& record : report.records)
      if (seen.insert(record.source).second) bytes += record.bytes;
    summary = RecordedSourceSummary{static_cast<std::int64_t>(seen.size()), bytes};
  }
  finishHistory(job.historyID, conflicts == 0 ? RunnerTexts::statusCompleted : RunnerTexts::statusCompletedWithSkips,
                model_.message().toStdString(), outcome.reportPath, summary);

  if (verified && job.sourceVolumePath && job.sourceVolumeUUID) {
    for (const auto& item : model_.sources())
      if (item.url.string() == *job.sourceVolumePath && item.removable) {
        model_.setCompletedCard(StorrowModel::CompletedCard{item.url, *job.sourceVolumeUUID});
        break;
      }
  }
  if (conflicts == 0 && reportWritten) model_.verifyMountedCards(true);
  updateQueue(job.historyID, QueueJob::Status::completed, model_.phase().toStdString());
  notify(conflicts > 0 || !reportWritten ? TransferOutcome::warning : TransferOutcome::completed);
  finishTask();
}

void JobRunner::failJob(const QueueJob& job, quint64 serial, const RunFailure& failure, const EngineRunOutcome& outcome,
                        int looksLeft) {
  if (!failure.cancelled && !model_.stopping()) {
    if (missingMedia(job)) {
      enterWait(job, failure, outcome);
      return;
    }
    // A pulled card can stay in the mount table for a moment after its reads fail: look again
    // before calling the job failed.
    if (looksLeft > 0) {
      auto generation = ++waitGeneration_;
      QPointer<JobRunner> self(this);
      services_.afterOneSecond([self, job, serial, failure, outcome, looksLeft, generation] {
        if (!self || self->waitGeneration_ != generation || !self->isCurrentRun(job.historyID, serial)) return;
        self->failJob(job, serial, failure, outcome, looksLeft - 1);
      });
      return;
    }
  }
  concludeFailure(job, failure, outcome);
}

void JobRunner::enterWait(const QueueJob& job, const RunFailure& failure, const EngineRunOutcome& outcome) {
  model_.setPhase(utf8Text(RunnerTexts::phaseWaitingForMedia));
  model_.setSpeed(utf8Text(ModelTexts::noValue));
  model_.setEta(utf8Text(ModelTexts::noValue));
  updateQueue(job.historyID, QueueJob::Status::waitingForMedia, failure.errorText);
  finishHistory(job.historyID, ModelTexts::statusWaitingForDevice, failure.errorText, outcome.reportPath,
                outcome.recordedSummary);
  waitForMedia(job);
}

void JobRunner::concludeFailure(const QueueJob& job, const RunFailure& failure, const EngineRunOutcome& outcome) {
  const char* status = failure.cancelled ? RunnerTexts::statusStopped : RunnerTexts::statusFailed;
  const char* phase = failure.cancelled ? RunnerTexts::phaseStopped : RunnerTexts::phaseNotFinished;
  auto queueStatus = failure.cancelled ? QueueJob::Status::cancelled : QueueJob::Status::failed;
  model_.setPhase(utf8Text(phase));
  QString message = utf8Text(failure.errorText);
  if (!outcome.reportPath)
    message += utf8Text(RunnerTexts::reportSaveFailed) + utf8Text(outcome.reportError.value_or(""));
  model_.setMessage(message);
  model_.setSuccess(false);
  finishHistory(job.historyID, status, failure.errorText, outcome.reportPath, outcome.recordedSummary);
  updateQueue(job.historyID, queueStatus, failure.errorText);
  notify(failure.cancelled ? TransferOutcome::cancelled : TransferOutcome::warning);
  finishTask();
}

void JobRunner::finishHistory(const std::string& historyID, const std::string& status, const std::string& detail,
                              const std::optional<std::string>& reportPath,
                              const std::optional<RecordedSourceSummary>& summary) {
  model_.changeHistoryEntry(historyID, [&](HistoryEntry& entry) {
    entry.status = status;
    entry.detail = detail;
    entry.reportPath = reportPath;
    if (summary) {
      entry.count = summary->count;
      entry.bytes = summary->bytes;
    }
  });
  model_.saveHistory();
}

void JobRunner::finishTask() {
  cancelWait();
  model_.setActiveJobID({});
  model_.setBusy(false);
  model_.setPaused(false);
  model_.setStopping(false);
  control_.reset();
  activity_.reset();
  if (!model_.quitWhenFinished()) {
    runNextQueuedJob();
  } else {
    model_.setQueueEnabled(false);
    if (services_.terminate) services_.terminate();
  }
}

void JobRunner::stop() {
  if (!model_.busy()) return;
  model_.setStopping(true);
  model_.setPaused(false);
  model_.setPhase(utf8Text(RunnerTexts::phaseStopping));
  if (control_) control_->cancel();
  if (model_.activeJobID().isEmpty()) return;
  const QueueJob* waiting = activeQueueJob();
  if (!waiting || waiting->status != QueueJob::Status::waitingForMedia) return;
  auto historyID = waiting->historyID;
  cancelWait();
  updateQueue(historyID, QueueJob::Status::cancelled, RunnerTexts::userCancelledWait);
  std::optional<std::string> reportPath;
  for (const auto& entry : model_.history())
    if (entry.id == historyID) {
      reportPath = entry.reportPath;
      break;
    }
  // The counts stay those of the failed run's report, recorded when the wait began.
  finishHistory(historyID, RunnerTexts::statusStopped, RunnerTexts::userCancelledWait, reportPath, std::nullopt);
  notify(TransferOutcome::cancelled);
  finishTask();
}

void JobRunner::togglePause() {
  if (!model_.busy() || model_.stopping()) return;
  bool nowPaused = !model_.paused();
  model_.setPaused(nowPaused);
  if (nowPaused) {
    if (control_) control_->pause();
    model_.setPhase(utf8Text(RunnerTexts::phasePaused));
    model_.setSpeed(utf8Text(ModelTexts::noValue));
  } else {
    if (control_) control_->resume();
    model_.setPhase(utf8Text(RunnerTexts::phaseResumed));
  }
  if (model_.activeJobID().isEmpty()) return;
  const QueueJob* active = activeQueueJob();
  if (!active || active->status == QueueJob::Status::waitingForMedia) return;
  updateQueue(active->historyID, nowPaused ? QueueJob::Status::paused : QueueJob::Status::running,
              model_.phase().toStdString());
}

const QueueJob* JobRunner::findByID(const QString& id) const {
  auto wanted = id.toStdString();
  for (const auto& job : model_.queue())
    if (job.id == wanted) return &job;
  return nullptr;
}

const QueueJob* JobRunner::activeQueueJob() const {
  auto active = model_.activeJobID().toStdString();
  if (active.empty()) return nullptr;
  for (const auto& job : model_.queue())
    if (job.historyID == active) return &job;
  return nullptr;
}

QVariant JobRunner::retryableJobVariant() const {
  auto job = retryableJob();
  if (!job) return {};
  return variantFromJson(toJson(*job));
}

}  // namespace Quillmere
