// Settings and history persistence of StorrowModel and history retry.
#include "Model/StorrowModel.h"

#include <QString>

#include "Model/Identifiers.h"
#include "Model/JobVolumes.h"
#include "Model/ModelTexts.h"
#include "Model/PathText.h"
#include "StorrowCore/StorrowError.h"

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

bool StorrowModel::reportWrite(const StateFile::WriteOutcome& outcome, const StateFile& file,
                               const char* failurePrefix) {
  if (outcome.keepAsideError) {
    setMessage(QString::fromUtf8(ModelTexts::keepAsideFailed) + QString::fromStdString(file.fileName()) +
               QStringLiteral("：") + QString::fromStdString(*outcome.keepAsideError));
    return false;
  }
  if (outcome.keptAsideAs)
    setMessage(QString::fromUtf8(ModelTexts::keptAsidePrefix) + QString::fromStdString(file.fileName()) +
               QString::fromUtf8(ModelTexts::keptAsideMiddle) + QString::fromStdString(*outcome.keptAsideAs) +
               QString::fromUtf8(ModelTexts::keptAsideSuffix));
  if (outcome.error) {
    setMessage(QString::fromUtf8(failurePrefix) + QString::fromStdString(*outcome.error));
    return false;
  }
  return true;
}

namespace {

// The compact default form; a text that is not UTF-8, or a path that no file URL can hold,
// cannot be stored and fails the save: the file keeps what it held.
template <typename Make>
std::optional<std::string> encode(const Make& make, std::string& error) {
  try {
    return make().dump();
  } catch (const StorrowCore::Json::exception& e) {
    error = e.what();
  } catch (const StorrowCore::StorrowError& e) {
    error = e.what();
  }
  return std::nullopt;
}

}  // namespace

void StorrowModel::saveSettings() {
  std::string error;
  auto bytes = encode([&] { return toJson(settings_); }, error);
  if (!bytes) {
    setMessage(QString::fromUtf8(ModelTexts::settingsSaveFailed) + QString::fromStdString(error));
    return;
  }
  reportWrite(settingsFile_.write(*bytes), settingsFile_, ModelTexts::settingsSaveFailed);
}

void StorrowModel::saveHistory() {
  std::string error;
  auto bytes = encode([&] { return historyToJson(history_); }, error);
  if (!bytes) {
    setMessage(QString::fromUtf8(ModelTexts::historySaveFailed) + QString::fromStdString(error));
    return;
  }
  reportWrite(historyFile_.write(*bytes), historyFile_, ModelTexts::historySaveFailed);
}

bool StorrowModel::writeQueue() {
  std::string error;
  auto bytes = encode([&] { return queueToJson(queue_); }, error);
  if (!bytes) {
    setMessage(QString::fromUtf8(ModelTexts::queueSaveFailed) + QString::fromStdString(error));
    return false;
  }
  return reportWrite(queueFile_.write(*bytes), queueFile_, ModelTexts::queueSaveFailed);
}

void StorrowModel::saveQueue() { writeQueue(); }

void StorrowModel::savePresets() {
  std::string error;
  auto bytes = encode([&] { return presetsToJson(presets_); }, error);
  if (!bytes) {
    setMessage(QString::fromUtf8(ModelTexts::presetsSaveFailed) + QString::fromStdString(error));
    return;
  }
  reportWrite(presetsFile_.write(*bytes), presetsFile_, ModelTexts::presetsSaveFailed);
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
  bool saved = writeQueue();
  setPage(WorkspacePage::Queue);
  // A failed save keeps its message: the job is queued in memory only.
  if (saved) setMessage(QString::fromUtf8(ModelTexts::retryQueued));
}

}  // namespace Quillmere
