// Settings and history persistence of StorrowModel and history retry.
#include "Model/StorrowModel.h"

#include <QMetaObject>
#include <QPointer>
#include <QString>

#include "Model/Identifiers.h"
#include "Model/JobVolumes.h"
#include "Model/ModelTexts.h"
#include "Model/PathText.h"

namespace Quillmere {

bool StorrowModel::setSettings(SavedSettings value) {
  if (auto relative = firstRelativeTarget(value)) {
    setMessage(QString::fromUtf8(ModelTexts::targetNotAbsolute) + QString::fromStdString(*relative));
    return false;
  }
  assign(settings_, std::move(value), &StorrowModel::settingsChanged);
  setResumeFolder({});
  saveSettings();
  return true;
}

void StorrowModel::startStateWriter() {
  auto at = [&](const char* name, std::uint64_t cap) {
    return StateFile(stateURL_.empty() ? std::filesystem::path{} : stateURL_ / name, cap);
  };
  std::vector<StateFile> files;
  files.push_back(at("settings.json", kMaxSettingsFileBytes));
  files.push_back(at("history.json", kMaxStateFileBytes));
  files.push_back(at("queue.json", kMaxStateFileBytes));
  files.push_back(at("presets.json", kMaxSettingsFileBytes));
  QPointer<StorrowModel> self(this);
  writer_ = std::make_unique<StateWriter>(std::move(files), [this, self](StateWriter::Outcome outcome) {
    bool first;
    {
      std::lock_guard lock(stateOutcomesMutex_);
      first = stateOutcomes_.empty();
      stateOutcomes_.push_back(std::move(outcome));
    }
    if (first)
      QMetaObject::invokeMethod(
          self.data(),
          [self] {
            if (self) self->takeStateOutcomes();
          },
          Qt::QueuedConnection);
  });
}

bool StorrowModel::loadStateFile(StateFileNumber file, const std::function<void(std::string_view bytes)>& decode) {
  return writer_->load(file, decode);
}

void StorrowModel::writeStateFile(StateFileNumber file, StateWriter::Encoder encode) {
  writer_->write(file, std::move(encode));
}

void StorrowModel::waitForStateFiles() {
  // A save that waits for the history being read is written once it is here.
  if (historyLoad_) {
    auto loaded = historyLoad_->wait();
    historyLoad_.reset();
    addLoadedHistory(std::move(loaded), true);
  }
  writer_->drain();
  takeStateOutcomes();
}

void StorrowModel::takeStateOutcomes() {
  std::vector<StateWriter::Outcome> outcomes;
  {
    std::lock_guard lock(stateOutcomesMutex_);
    outcomes.swap(stateOutcomes_);
  }
  for (const auto& outcome : outcomes) reportWrite(outcome);
}

void StorrowModel::addToMessage(const QString& text) {
  if (message_.isEmpty()) {
    setMessage(text);
  } else if (!message_.contains(text)) {
    auto joined = message_;
    if (!joined.endsWith(QString::fromUtf8(ModelTexts::sentenceEnd)))
      joined += QString::fromUtf8(ModelTexts::messageJoiner);
    setMessage(joined + text);
  }
}

void StorrowModel::reportWrite(const StateWriter::Outcome& outcome) {
  static constexpr const char* failurePrefixes[] = {ModelTexts::settingsSaveFailed, ModelTexts::historySaveFailed,
                                                    ModelTexts::queueSaveFailed, ModelTexts::presetsSaveFailed};
  // A repeat of a failed write tells nothing new when it fails again.
  if (outcome.repeated && (outcome.write.error || outcome.write.keepAsideError)) return;
  const auto fileName = QString::fromStdString(writer_ ? writer_->fileName(outcome.file) : std::string());
  const auto prefix = QString::fromUtf8(failurePrefixes[outcome.file]);
  if (outcome.encodeError) {
    addToMessage(prefix + QString::fromStdString(*outcome.encodeError));
    return;
  }
  const auto& write = outcome.write;
  if (write.keepAsideError) {
    addToMessage(QString::fromUtf8(ModelTexts::keepAsideFailed) + fileName + QStringLiteral("：") +
                 QString::fromStdString(*write.keepAsideError));
    return;
  }
  if (write.keptAsideAs)
    addToMessage(QString::fromUtf8(ModelTexts::keptAsidePrefix) + fileName +
                 QString::fromUtf8(ModelTexts::keptAsideMiddle) + QString::fromStdString(*write.keptAsideAs) +
                 QString::fromUtf8(ModelTexts::keptAsideSuffix));
  if (write.error) addToMessage(prefix + QString::fromStdString(*write.error));
}

// Each save hands the writer a snapshot and encodes it there, in the compact default form; a
// text that is not UTF-8, or a path that no file URL can hold, cannot be stored and fails the
// save: the file keeps what it held.
void StorrowModel::saveSettings() {
  writeStateFile(settingsFile, [settings = settings_] { return toJson(settings).dump(); });
}

void StorrowModel::saveHistory() {
  // Until the file's entries arrive the writer's copy holds only the newer ones: writing it
  // would lose the rest. The save is written when they arrive.
  if (historyLoad_) {
    historySaveWaiting_ = true;
    return;
  }
  writeStateFile(historyFile, [stored = storedHistory_] { return stored->encode(); });
}

void StorrowModel::saveQueue() {
  writeStateFile(queueFile, [jobs = queue_] { return queueToJson(jobs).dump(); });
}

void StorrowModel::savePresets() {
  writeStateFile(presetsFile, [presets = presets_] { return presetsToJson(presets).dump(); });
}

void StorrowModel::retry(const QString& historyID) {
  if (const auto* entry = historyEntry(historyID)) retry(HistoryEntry(*entry));
}

void StorrowModel::retry(const HistoryEntry& entry) {
  StorrowCore::CopyConfiguration configuration;
  if (entry.configuration) {
    configuration = *entry.configuration;
  } else {
    configuration.source = entry.source;
    for (const auto& target : entry.targets) configuration.destinations.emplace_back(target);
    configuration.relativeFolder = entry.namespace_;
    configuration.mediaOnly = false;
    configuration.keepParents = true;
    configuration.categorize = false;
    configuration.verify = StorrowCore::VerificationMode::sha256;
    configuration.compactTimelapseFolders = true;
  }
  // An entry whose paths are not absolute (a hand-edited history) would make queue.json
  // unreadable at the next start.
  if (!configuration.source.is_absolute()) {
    setMessage(QString::fromUtf8(ModelTexts::sourceNotAbsolute) + qtPath(configuration.source));
    return;
  }
  for (const auto& destination : configuration.destinations) {
    if (destination.is_absolute()) continue;
    setMessage(QString::fromUtf8(ModelTexts::targetNotAbsolute) + qtPath(destination));
    return;
  }
  QueueJob job;
  job.id = newIdentifier();
  job.source = entry.source;
  job.targets = entry.targets;
  job.namespace_ = entry.namespace_;
  job.configuration = std::move(configuration);
  job.status = QueueJob::Status::queued;
  job.detail = ModelTexts::waitingToStart;
  job.createdAt = std::chrono::system_clock::now();
  // The repeat gets its own history entry and report folder when it runs.
  job.historyID = newIdentifier();
  // As enqueueing does: a volume that goes away while the job runs is waited for, a plain folder
  // of the system's disk never is.
  if (services_.volumes) recordVolumes(job, *services_.volumes);
  auto jobs = queue_;
  jobs.push_back(std::move(job));
  setQueue(std::move(jobs));
  saveQueue();
  setPage(WorkspacePage::Queue);
  // A failed save is added to this message when it comes back: the job is queued in memory only.
  setMessage(QString::fromUtf8(ModelTexts::retryQueued));
}

}  // namespace Quillmere
