// The application's single observable model: state folder, settings, history, queue and
// presets, the source list, the scan preview and what the pages derive from them. Every
// published value is a Q_PROPERTY with a NOTIFY signal; computed members notify whenever one
// of their inputs changes. Main thread only: background work (scans, recognition, media
// information) runs in the model's thread pool and comes back through queued calls, and
// results that are no longer current (scan token, selection) are dropped.
#pragma once

#include <QObject>
#include <QThreadPool>
#include <QUuid>
#include <QVariant>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <vector>

#include "Model/CardCopyMatch.h"
#include "Model/CardMatching.h"
#include "Model/EmptyScope.h"
#include "Model/HistoryEntry.h"
#include "Model/HistoryLoading.h"
#include "Model/ModelServices.h"
#include "Model/PreviewFile.h"
#include "Model/PreviewListModel.h"
#include "Model/QueueJob.h"
#include "Model/SavedSettings.h"
#include "Model/SourceItem.h"
#include "Model/SourceListModel.h"
#include "Model/StateWriter.h"
#include "Model/StoredHistory.h"
#include "Model/WorkflowPreset.h"
#include "StorrowCore/CopyConfiguration.h"
#include "StorrowCore/CopyControl.h"
#include "StorrowCore/Enumerations.h"

namespace Quillmere {

class StorrowModel : public QObject {
  Q_OBJECT

 public:
  // Upper-camel keys: QML reads enumerators only by names that start with a capital.
  enum class WorkspacePage { Ingest, History, Settings, Queue, Workflow, Updates, Help };
  Q_ENUM(WorkspacePage)

 private:
  // Published state.
  Q_PROPERTY(bool dropActive READ dropActive WRITE setDropActive NOTIFY dropActiveChanged)
  Q_PROPERTY(WorkspacePage page READ page WRITE setPage NOTIFY pageChanged)
  Q_PROPERTY(Quillmere::SourceListModel* sources READ sourcesModel NOTIFY sourcesChanged)
  Q_PROPERTY(QVariantMap deviceRecognitions READ deviceRecognitionsVariant NOTIFY deviceRecognitionsChanged)
  Q_PROPERTY(QString recognizingSource READ recognizingSource NOTIFY recognizingSourceChanged)
  Q_PROPERTY(QString selectedSource READ selectedSource NOTIFY selectedSourceChanged)
  Q_PROPERTY(Quillmere::PreviewListModel* files READ filesModel NOTIFY filesChanged)
  Q_PROPERTY(QString selectedFile READ selectedFile WRITE setSelectedFile NOTIFY selectedFileChanged)
  Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY filterChanged)
  Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged)
  Q_PROPERTY(QVariantMap settings READ settingsVariant WRITE setSettingsVariant NOTIFY settingsChanged)
  Q_PROPERTY(QString resumeFolder READ resumeFolder WRITE setResumeFolder NOTIFY resumeFolderChanged)
  Q_PROPERTY(QVariantList history READ historyVariant NOTIFY historyChanged)
  Q_PROPERTY(QVariantList queue READ queueVariant NOTIFY queueChanged)
  Q_PROPERTY(QVariantList presets READ presetsVariant NOTIFY presetsChanged)
  Q_PROPERTY(QString eta READ eta NOTIFY etaChanged)
  Q_PROPERTY(bool queueEnabled READ queueEnabled WRITE setQueueEnabled NOTIFY queueEnabledChanged)
  Q_PROPERTY(bool scanning READ scanning NOTIFY scanningChanged)
  Q_PROPERTY(bool scanCompleted READ scanCompleted NOTIFY scanCompletedChanged)
  Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
  Q_PROPERTY(bool paused READ paused NOTIFY pausedChanged)
  Q_PROPERTY(bool stopping READ stopping NOTIFY stoppingChanged)
  Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
  Q_PROPERTY(double stageProgress READ stageProgress NOTIFY stageProgressChanged)
  Q_PROPERTY(int completedCount READ completedCount NOTIFY completedCountChanged)
  Q_PROPERTY(int plannedCount READ plannedCount NOTIFY plannedCountChanged)
  Q_PROPERTY(qint64 writtenBytes READ writtenBytes NOTIFY writtenBytesChanged)
  Q_PROPERTY(QString speed READ speed NOTIFY speedChanged)
  Q_PROPERTY(QString phase READ phase NOTIFY phaseChanged)
  Q_PROPERTY(QString currentFile READ currentFile NOTIFY currentFileChanged)
  Q_PROPERTY(QString message READ message WRITE setMessage NOTIFY messageChanged)
  Q_PROPERTY(bool success READ success NOTIFY successChanged)
  Q_PROPERTY(QString metadata READ metadata NOTIFY metadataChanged)
  Q_PROPERTY(bool quitWhenFinished READ quitWhenFinished WRITE setQuitWhenFinished NOTIFY quitWhenFinishedChanged)
  Q_PROPERTY(QString lastAttemptHistoryID READ lastAttemptHistoryID NOTIFY lastAttemptHistoryIDChanged)
  Q_PROPERTY(QVariant completedCard READ completedCardVariant NOTIFY completedCardChanged)
  Q_PROPERTY(bool ejectingCard READ ejectingCard NOTIFY ejectingCardChanged)
  Q_PROPERTY(QVariantMap cardCopyMatches READ cardCopyMatchesVariant NOTIFY cardCopyMatchesChanged)
  Q_PROPERTY(QString stateFolder READ stateFolder CONSTANT)

  // Computed from the state above.
  Q_PROPERTY(QVariant source READ sourceVariant NOTIFY sourceChanged)
  Q_PROPERTY(Quillmere::PreviewListModel* visibleFiles READ visibleFilesModel NOTIFY visibleFilesChanged)
  Q_PROPERTY(QVariant selectedPreview READ selectedPreviewVariant NOTIFY selectedPreviewChanged)
  Q_PROPERTY(qint64 totalBytes READ totalBytes NOTIFY totalBytesChanged)
  Q_PROPERTY(QString namespace READ jobNamespace NOTIFY namespaceChanged)
  Q_PROPERTY(bool canStart READ canStart NOTIFY canStartChanged)

 public:
  // Runs the start-up sequence: state folder, settings, history with its repair, queue and
  // presets, and (with watchVolumes) the source list. Never throws; failures go to message.
  StorrowModel(ModelServices services, std::optional<std::filesystem::path> stateDirectory, bool watchVolumes,
               QObject* parent = nullptr);
  ~StorrowModel() override;

  // ---- Published state (plain getters; setters notify only on change).
  bool dropActive() const { return dropActive_; }
  void setDropActive(bool value);
  WorkspacePage page() const { return page_; }
  void setPage(WorkspacePage value);
  SourceListModel* sourcesModel() { return &sources_; }
  const std::vector<SourceItem>& sources() const { return sources_.items(); }
  // Source path -> what recognised the devices that wrote it.
  const std::map<std::string, DeviceRecognition>& deviceRecognitions() const { return deviceRecognitions_; }
  void setDeviceRecognition(const std::string& sourcePath, DeviceRecognition recognition);
  QVariantMap deviceRecognitionsVariant() const;
  QString recognizingSource() const { return recognizingSource_; }
  QString selectedSource() const { return selectedSource_; }
  PreviewListModel* filesModel() { return &files_; }
  const std::vector<PreviewFile>& files() const { return files_.items(); }
  QString selectedFile() const { return selectedFile_; }
  void setSelectedFile(const QString& value);
  QString filter() const { return filter_; }
  void setFilter(const QString& value);
  QString search() const { return search_; }
  void setSearch(const QString& value);

  // Every assignment stores the value, clears resumeFolder and saves "settings.json"; settings
  // with a destination that is not an absolute path are refused with a message (false).
  const SavedSettings& settings() const { return settings_; }
  bool setSettings(SavedSettings value);
  QVariantMap settingsVariant() const;
  // Takes the settings in their JSON form; a map that does not decode changes nothing.
  void setSettingsVariant(const QVariantMap& value);
  // One field through a page binding, by its JSON key.
  Q_INVOKABLE void setSetting(const QString& key, const QVariant& value);

  QString resumeFolder() const { return resumeFolder_; }
  void setResumeFolder(const QString& value);
  const std::vector<HistoryEntry>& history() const { return history_; }
  void setHistory(std::vector<HistoryEntry> value);
  // Changes of one entry that copy nothing else of a long history (here and for the next save):
  // a new entry at the top (historyEntryAdded), and a change of the first entry with this
  // identifier (historyEntryChanged; nothing when there is none or nothing changed). Both
  // notify historyChanged; setHistory and the start-up's load notify historyReplaced with it.
  void addHistoryEntry(HistoryEntry entry);
  void changeHistoryEntry(const std::string& id, const std::function<void(HistoryEntry&)>& change);
  QVariantList historyVariant() const;
  const std::vector<QueueJob>& queue() const { return queue_; }
  void setQueue(std::vector<QueueJob> value);
  QVariantList queueVariant() const;
  const std::vector<WorkflowPreset>& presets() const { return presets_; }
  void setPresets(std::vector<WorkflowPreset> value);
  QVariantList presetsVariant() const;

  QString eta() const { return eta_; }
  void setEta(const QString& value);
  bool queueEnabled() const { return queueEnabled_; }
  void setQueueEnabled(bool value);
  const std::set<std::string>& excludedVolumePaths() const { return excludedVolumePaths_; }
  bool scanning() const { return scanning_; }
  bool scanCompleted() const { return scanCompleted_; }
  bool busy() const { return busy_; }
  void setBusy(bool value);
  bool paused() const { return paused_; }
  void setPaused(bool value);
  bool stopping() const { return stopping_; }
  void setStopping(bool value);
  double progress() const { return progress_; }
  void setProgress(double value);
  double stageProgress() const { return stageProgress_; }
  void setStageProgress(double value);
  // The stage of the running job's last progress (copy while no job ran yet).
  StorrowCore::CopyStage transferStage() const { return transferStage_; }
  void setTransferStage(StorrowCore::CopyStage value);
  int completedCount() const { return completedCount_; }
  void setCompletedCount(int value);
  int plannedCount() const { return plannedCount_; }
  void setPlannedCount(int value);
  qint64 writtenBytes() const { return writtenBytes_; }
  void setWrittenBytes(qint64 value);
  QString speed() const { return speed_; }
  void setSpeed(const QString& value);
  QString phase() const { return phase_; }
  void setPhase(const QString& value);
  QString currentFile() const { return currentFile_; }
  void setCurrentFile(const QString& value);
  // The one message line; empty means none.
  QString message() const { return message_; }
  void setMessage(const QString& value);
  bool success() const { return success_; }
  void setSuccess(bool value);
  QString metadata() const { return metadata_; }
  bool quitWhenFinished() const { return quitWhenFinished_; }
  void setQuitWhenFinished(bool value);
  // The history identifier of the job being run or awaited; empty when none. Every launch of
  // a job's engine run takes a new serial, so that what an earlier run posts back is dropped.
  QString activeJobID() const { return activeJobID_; }
  void setActiveJobID(const QString& value);
  quint64 launchSerial() const { return launchSerial_; }
  quint64 nextLaunchSerial() { return ++launchSerial_; }
  QString lastAttemptHistoryID() const { return lastAttemptHistoryID_; }
  void setLastAttemptHistoryID(const QString& value);

  struct CompletedCard {
    std::filesystem::path url;
    std::string uuid;
    friend bool operator==(const CompletedCard&, const CompletedCard&) = default;
  };
  const std::optional<CompletedCard>& completedCard() const { return completedCard_; }
  void setCompletedCard(std::optional<CompletedCard> value);
  QVariant completedCardVariant() const;
  bool ejectingCard() const { return ejectingCard_; }
  const std::map<std::string, CardCopyMatch>& cardCopyMatches() const { return cardCopyMatches_; }
  QVariantMap cardCopyMatchesVariant() const;

  const std::filesystem::path& stateURL() const { return stateURL_; }
  QString stateFolder() const;

  // ---- Computed.
  std::optional<SourceItem> source() const;
  QVariant sourceVariant() const;
  PreviewListModel* visibleFilesModel() { return &visibleFiles_; }
  const std::vector<PreviewFile>& visibleFiles() const { return visibleFiles_.items(); }
  std::optional<PreviewFile> selectedPreview() const;
  QVariant selectedPreviewVariant() const;
  qint64 totalBytes() const;
  // The destination folder a job would write into now ("namespace").
  QString jobNamespace() const;
  bool canStart() const;

  // Makes one template value safe for a folder or file name.
  static QString cleanName(const QString& value);

  // ---- Settings and history persistence. Every save returns at once: the state files are
  // encoded and written in order on the model's one writer thread, and a failure comes back to
  // the message line through this thread's events.
  void saveSettings();
  void saveHistory();
  // Waits until every save asked for so far is written and its outcome is on the message line
  // (the model's end waits for the writes as well); a long history being read is waited for
  // first, so that a history save waiting for it is among them.
  void waitForStateFiles();
  Q_INVOKABLE void exportHistory(const QString& historyID);
  void exportHistory(const HistoryEntry& entry);
  Q_INVOKABLE void retry(const QString& historyID);
  void retry(const HistoryEntry& entry);

  // ---- Report export: a copy of one file of a past job's report folder, saved where the user
  // chooses. format: "pdf", "txt", "checksums", "mhl" or "log". The outcome goes to message.
  void exportReport(const HistoryEntry& entry, const std::string& format);
  Q_INVOKABLE void exportReport(const QString& historyID, const QString& format);
  // The entry's report.json when its recorded path names one of this state folder's report
  // folders ("Reports/<folder>/report.json"); none otherwise. history.json is only a file: a
  // path elsewhere is neither copied nor opened.
  std::optional<std::filesystem::path> storedReportPath(const HistoryEntry& entry) const;

  // ---- Sources.
  Q_INVOKABLE void refreshVolumes(bool recheckCards);
  Q_INVOKABLE void chooseSource();
  Q_INVOKABLE void chooseDestination();
  void addSource(const std::filesystem::path& url);
  Q_INVOKABLE void addSource(const QString& path);
  void removeSource(const SourceItem& item);
  Q_INVOKABLE void removeSource(const QString& path);
  Q_INVOKABLE void selectSource(const QString& path);

  // ---- Scan and preview.
  Q_INVOKABLE void scan();
  Q_INVOKABLE void inspectFile();

  // ---- Ejecting and disk images.
  // Ejects the completed card after making sure it is still the same card.
  Q_INVOKABLE void ejectCompletedCard();
  // Ejects the whole disk that holds `url` unless it is a system volume, fixed internal
  // storage or used by the running job; the outcome lands on the message line.
  void ejectVolume(const std::filesystem::path& url, bool completedCardAction);
  Q_INVOKABLE void ejectVolume(const QString& path);
  // Lists the mounted disk images in the background and keeps them out of the source list.
  Q_INVOKABLE void refreshDiskImageExclusions();

  // ---- Services of the job runner.
  void loadWorkflowState();
  void saveQueue();
  void savePresets();
  // Withdraws and restarts already-copied card checks (with force, also of checked volumes).
  void verifyMountedCards(bool force);
  StorrowCore::CopyConfiguration makeConfiguration(const std::filesystem::path& sourceURL, const std::string& folder,
                                                   const std::optional<SavedSettings>& snapshot,
                                                   const std::optional<std::string>& deviceName) const;
  // The services the model was built with (the job runner shares the volumes and the engine).
  const ModelServices& services() const { return services_; }

  // Background work of this model (scans, recognition, media information) and, apart from
  // it, the already-copied card checks (a whole-card re-hash must not hold up a scan).
  QThreadPool& threadPool() { return pool_; }
  QThreadPool& cardCheckPool() { return cardCheckPool_; }

 signals:
  void dropActiveChanged();
  void pageChanged();
  void sourcesChanged();
  void deviceRecognitionsChanged();
  void recognizingSourceChanged();
  void selectedSourceChanged();
  void filesChanged();
  void selectedFileChanged();
  void filterChanged();
  void searchChanged();
  void settingsChanged();
  void resumeFolderChanged();
  void historyChanged();
  // What changed of the history, each emitted just before historyChanged, so that a view of a
  // long history can follow one entry instead of the whole list.
  void historyReplaced();
  void historyEntryAdded();  // at index 0
  void historyEntryChanged(int index);
  void queueChanged();
  void presetsChanged();
  void etaChanged();
  void queueEnabledChanged();
  void scanningChanged();
  void scanCompletedChanged();
  void busyChanged();
  void pausedChanged();
  void stoppingChanged();
  void progressChanged();
  void stageProgressChanged();
  void transferStageChanged();
  void completedCountChanged();
  void plannedCountChanged();
  void writtenBytesChanged();
  void speedChanged();
  void phaseChanged();
  void currentFileChanged();
  void messageChanged();
  void successChanged();
  void metadataChanged();
  void quitWhenFinishedChanged();
  void lastAttemptHistoryIDChanged();
  void completedCardChanged();
  void ejectingCardChanged();
  void cardCopyMatchesChanged();
  void activeJobIDChanged();
  // After a mount or unmount notification has rebuilt the source list: a waiting job's
  // volumes may be back.
  void volumesChanged();

  void sourceChanged();
  void visibleFilesChanged();
  void selectedPreviewChanged();
  void totalBytesChanged();
  void namespaceChanged();
  void canStartChanged();

 private:
  template <typename T>
  bool assign(T& field, T value, void (StorrowModel::*signal)()) {
    if (field == value) return false;
    field = std::move(value);
    emit(this->*signal)();
    return true;
  }

  void fixStateFolder(std::optional<std::filesystem::path> stateDirectory);
  void loadSettings();
  void loadHistory();
  // A long history is read on the pool; its entries arrive through a queued call. Until then
  // history_ holds only what was added since the start, and saves of the history wait.
  void takeLoadedHistory();
  // The model's end: waits for the entries being read, so that a save asked for meanwhile
  // writes the whole history.
  void finishHistoryLoad();
  // Puts the file's entries below those added since the start (in the writer's copy too) and
  // writes a save that waited; `announce` tells the views and checks the cards again.
  void addLoadedHistory(std::optional<LoadedHistory> loaded, bool announce);
  void connectComputedMembers();
  void refreshVisibleFiles();
  // The state files, numbered as the writer knows them.
  enum StateFileNumber : std::size_t { settingsFile, historyFile, queueFile, presetsFile };
  void startStateWriter();
  bool loadStateFile(StateFileNumber file, const std::function<void(std::string_view bytes)>& decode);
  void writeStateFile(StateFileNumber file, StateWriter::Encoder encode);
  // Puts the writer's outcomes that arrived on the message line.
  void takeStateOutcomes();
  void reportWrite(const StateWriter::Outcome& outcome);
  // Adds a text to the message line: alone when the line is empty, after what it shows
  // otherwise, so that several failures of one moment are all told; a text the line already
  // shows is not repeated.
  void addToMessage(const QString& text);
  // The history entry with this identifier; none when there is no such entry.
  const HistoryEntry* historyEntry(const QString& id) const;
  // Asks where a copy of `file` goes (panel title, proposed name) and writes it there
  // atomically; a failed read or write goes to the message line after `failurePrefix`.
  void saveCopy(const std::filesystem::path& file, const std::string& panelTitle, const std::string& proposedName,
                const QString& failurePrefix);
  void setSources(std::vector<SourceItem> value);
  void setFiles(std::vector<PreviewFile> value);
  void setScanning(bool value);
  void setScanCompleted(bool value);
  void setSelectedSource(const QString& value);
  void setRecognizingSource(const QString& value);
  void setMetadata(const QString& value);
  // Cancels the running scan and forgets the selected source and its preview.
  void dropSelectedScan();
  // Mount and unmount notifications, disk-image exclusions (hook for volume watching).
  void startVolumeWatching();
  // The "device" template value of a source's recognition; empty when it has none.
  std::string recognizedFolderDevice(const std::string& sourcePath) const;

  // What one background scan found: the rows of the job's scope and every file's path for
  // device recognition, or the error text.
  struct ScanOutcome {
    std::vector<PreviewFile> rows;
    std::vector<std::string> allPaths;
    std::optional<std::string> error;
    // When the scope is empty: why (the source's mount state is added on the main thread).
    EmptyScopeFacts empty;
  };
  void publishScan(const QUuid& token, const std::filesystem::path& url, ScanOutcome outcome);
  // Whether a source that holds no file still exists and, for a listed volume, is mounted.
  bool sourceStillThere(const std::filesystem::path& url) const;
  void startDeviceRecognition(const QUuid& token, const std::filesystem::path& url, std::vector<std::string> paths);
  void cancelDeviceRecognition();
  void forgetDeviceRecognition(const std::string& sourcePath);

  // Already-copied card checks (one background check per card volume).
  void startCardCheck(const std::filesystem::path& volume, const std::string& uuid, std::vector<CardReport> reports,
                      StorrowCore::Date cutoff, std::optional<std::filesystem::path> cacheFile,
                      std::shared_ptr<StorrowCore::CopyControl> control);
  void publishCardCheck(const std::string& path, const std::string& uuid,
                        const std::shared_ptr<StorrowCore::CopyControl>& control, std::optional<CardCopyMatch> result);
  void setCardCopyMatch(const std::string& path, std::optional<CardCopyMatch> match);
  // Removes the path's check and cancels it; the path's result stays.
  void withdrawCardCheck(const std::string& path);
  void cancelCardChecks();
  // The UUID of the volume mounted at exactly this path; none when it is not mounted there.
  std::optional<std::string> mountedVolumeUUID(const std::filesystem::path& volume);
  // What a mount or unmount notification sets off, in a later turn of the event loop.
  void handleVolumeChange(const std::optional<std::string>& unmountedPath);
  void setExcludedVolumePaths(std::set<std::string> value);
  void setEjectingCard(bool value);
  // Stops this model's own reading of a volume that is about to be ejected.
  void releaseVolume(const std::filesystem::path& root);
  void finishEject(const std::filesystem::path& root, bool completedCardAction,
                   const std::optional<std::string>& failure);

  ModelServices services_;

  bool dropActive_ = false;
  WorkspacePage page_ = WorkspacePage::Ingest;
  SourceListModel sources_;
  std::map<std::string, DeviceRecognition> deviceRecognitions_;
  QString recognizingSource_;
  // Stops the running device recognition.
  std::shared_ptr<std::stop_source> recognitionTask_;
  QString selectedSource_;
  PreviewListModel files_;
  QString selectedFile_;
  QString filter_;
  QString search_;
  SavedSettings settings_;
  QString resumeFolder_;
  std::vector<HistoryEntry> history_;
  // The history being read on the pool; none once its entries were taken.
  std::shared_ptr<HistoryHandOver> historyLoad_;
  bool historySaveWaiting_ = false;
  bool historyReplacedWhileLoading_ = false;
  std::vector<QueueJob> queue_;
  std::vector<WorkflowPreset> presets_;
  QString eta_;
  bool queueEnabled_ = false;
  std::set<std::string> excludedVolumePaths_;
  bool scanning_ = false;
  bool scanCompleted_ = false;
  bool busy_ = false;
  bool paused_ = false;
  bool stopping_ = false;
  double progress_ = 0;
  double stageProgress_ = 0;
  StorrowCore::CopyStage transferStage_ = StorrowCore::CopyStage::copy;
  int completedCount_ = 0;
  int plannedCount_ = 0;
  qint64 writtenBytes_ = 0;
  QString speed_;
  QString phase_;
  QString currentFile_;
  QString message_;
  bool success_ = false;
  QString metadata_;
  bool quitWhenFinished_ = false;
  QString activeJobID_;
  quint64 launchSerial_ = 0;
  QString lastAttemptHistoryID_;
  std::filesystem::path stateURL_;
  QUuid scanToken_;
  std::shared_ptr<StorrowCore::CopyControl> scanControl_;
  std::shared_ptr<StorrowCore::CopyControl> control_;
  std::optional<CompletedCard> completedCard_;
  bool ejectingCard_ = false;
  std::map<std::string, CardCopyMatch> cardCopyMatches_;
  struct CardCheck {
    std::string uuid;
    std::shared_ptr<StorrowCore::CopyControl> control;
  };
  std::map<std::string, CardCheck> cardChecks_;

  PreviewListModel visibleFiles_;

  // The writer's copy of the history and the writer itself (ended first by the destructor).
  std::shared_ptr<StoredHistory> storedHistory_ = std::make_shared<StoredHistory>();
  std::unique_ptr<StateWriter> writer_;
  std::mutex stateOutcomesMutex_;
  std::vector<StateWriter::Outcome> stateOutcomes_;

  // Last members: destroyed first, after the destructor has waited for their work.
  QThreadPool pool_;
  QThreadPool cardCheckPool_;
};

}  // namespace Quillmere
