// The job runner and queue: turns sources and the saved settings into queued jobs, runs one
// job at a time through the engine on its own worker thread, publishes progress, pause, stop
// and the wait for a pulled card or disk, closes the history entry with the job's report set,
// and announces the end with a sound. It writes the model's live job state through the model's
// C++ setters; the pages only read it. Main thread only: everything the worker reports comes
// back as queued calls, in order, and is dropped unless the model's activeJobID and launch
// serial still name that run.
#pragma once

#include <QObject>
#include <QStringList>
#include <QVariant>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Model/QueueJob.h"
#include "Model/SavedSettings.h"
#include "QuillmereDevices/DeviceRecognition.h"
#include "Runner/EngineRun.h"
#include "Runner/RunnerServices.h"
#include "StorrowCore/CopyControl.h"

namespace Quillmere {

class StorrowModel;

class JobRunner : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString activeJobID READ activeJobID NOTIFY activeJobIDChanged)
  Q_PROPERTY(QVariant retryableJob READ retryableJobVariant NOTIFY retryableJobChanged)

 public:
  // The model must outlive the runner.
  JobRunner(StorrowModel& model, RunnerServices services, QObject* parent = nullptr);
  // Cancels the running engine job and waits for the worker; never waits for a whole copy.
  ~JobRunner() override;

  QString activeJobID() const;
  std::optional<QueueJob> retryableJob() const;
  QVariant retryableJobVariant() const;

  // ---- Enqueueing. Queues the given source paths, or the selected source when none are given.
  void enqueueSelectedSources(const std::optional<std::vector<std::string>>& paths);
  Q_INVOKABLE void enqueueSelectedSources() { enqueueSelectedSources(std::nullopt); }
  Q_INVOKABLE void enqueueSources(const QStringList& paths);

  // ---- Queue control. Jobs are named by QueueJob::id.
  Q_INVOKABLE void runNextQueuedJob();
  Q_INVOKABLE void stopAll();
  bool canRetry(const QueueJob& job) const;
  Q_INVOKABLE bool canRetry(const QString& id) const;
  Q_INVOKABLE void resumeQueuedJob(const QString& id);
  Q_INVOKABLE void cancelQueuedJob(const QString& id);
  bool canDeleteQueuedJob(const QueueJob& job) const;
  Q_INVOKABLE bool canDeleteQueuedJob(const QString& id) const;
  Q_INVOKABLE void deleteQueuedJob(const QString& id);

  // ---- The running job.
  Q_INVOKABLE void stop();
  Q_INVOKABLE void togglePause();

  // ---- Presets.
  Q_INVOKABLE void savePreset(const QString& name);
  Q_INVOKABLE void loadPreset(const QString& id);
  Q_INVOKABLE void deletePreset(const QString& id);

  // ---- Volumes of a job.
  // Whether a volume the job needs is gone: one that held its source or a destination when the
  // job was queued is no longer mounted (or its device has gone). A path that lay on the
  // system's root file system is never missing; a path without a recorded volume is missing
  // while it lies below the empty (or absent) mount folder of an unmounted volume.
  bool missingMedia(const QueueJob& job) const;
  // The first missing path of the job, source first.
  std::optional<std::string> firstMissingPath(const QueueJob& job) const;
  // Whether the mounted volumes carry the UUIDs recorded when the job was queued.
  bool sourceIdentityMatches(const QueueJob& job) const;
  // A mount or unmount while a job waits: announces that its volumes are back.
  void mediaReconnected();

  // The steps below are public for the queue and tests; the pages use the actions above.
  void runJob(QueueJob job);

 signals:
  void activeJobIDChanged();
  void retryableJobChanged();

 private:
  void launchWorker(const QueueJob& job, const std::shared_ptr<StorrowCore::CopyControl>& control);
  // Whether what a run posts back still belongs to the job being run or awaited: the model's
  // activeJobID names it and no later launch has taken a newer serial.
  bool isCurrentRun(const std::string& historyID, quint64 serial) const;
  void publishProgress(const std::string& historyID, quint64 serial, const ProgressReading& reading);
  void finishRun(const std::string& historyID, quint64 serial, const QueueJob& job, EngineRunOutcome outcome);
  void completeJob(const QueueJob& job, const StorrowCore::CopyReport& report, const EngineRunOutcome& outcome);
  void failJob(const QueueJob& job, quint64 serial, const RunFailure& failure, const EngineRunOutcome& outcome,
               int looksLeft);
  void concludeFailure(const QueueJob& job, const RunFailure& failure, const EngineRunOutcome& outcome);
  void enterWait(const QueueJob& job, const RunFailure& failure, const EngineRunOutcome& outcome);
  // Closes the job's history entry; `summary` (when given) replaces its counts.
  void finishHistory(const std::string& historyID, const std::string& status, const std::string& detail,
                     const std::optional<std::string>& reportPath, const std::optional<RecordedSourceSummary>& summary);
  void finishTask();
  // After an identity refusal another volume is mounted where the job's source was: when that
  // source is the selected one, it is scanned again, so that the page shows the volume that is
  // there now and not the refused job's card.
  void rescanRefusedSource(const QueueJob& job);
  // Gives the first job `which` names the status and detail in one queue change and saves the
  // queue; nothing when no job matches.
  void setJobState(const std::function<bool(const QueueJob&)>& which, QueueJob::Status status,
                   const std::string& detail);
  // setJobState for the job of a history identifier (the one being run or awaited).
  void updateQueue(const std::string& historyID, QueueJob::Status status, const std::string& detail);
  void notify(TransferOutcome outcome);

  void enqueueResolvedSources(const std::vector<std::string>& paths, const SavedSettings& settings,
                              const std::optional<std::string>& resume,
                              const std::map<std::string, DeviceRecognition>& recognized);
  void recognizeThenEnqueue(std::vector<std::string> sources, std::vector<std::string> unknown, SavedSettings snapshot,
                            std::optional<std::string> resume, std::map<std::string, DeviceRecognition> recognized);

  void waitForMedia(const QueueJob& job);
  void waitPass(const QueueJob& job, quint64 generation);
  void cancelWait() { ++waitGeneration_; }

  const QueueJob* findByID(const QString& id) const;
  const QueueJob* activeQueueJob() const;

  StorrowModel& model_;
  RunnerServices services_;
  std::shared_ptr<StorrowCore::CopyControl> control_;
  std::unique_ptr<SleepInhibition> activity_;
  // Each wait loop and each look-again after a failure runs under one generation; a newer one,
  // finishTask() and stop() end the older.
  quint64 waitGeneration_ = 0;
};

}  // namespace Quillmere
