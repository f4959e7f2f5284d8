// Start-up steps of StorrowModel: the state folder, the settings and the history with its
// repair. The queue and presets follow in loadWorkflowState().
#include "Model/StorrowModel.h"

#include "Model/ModelTexts.h"
#include "StorrowCore/JsonCoding.h"

namespace Quillmere {

void StorrowModel::fixStateFolder(std::optional<std::filesystem::path> stateDirectory) {
  // An explicit folder is the state folder itself; nothing is appended to it.
  if (stateDirectory)
    stateURL_ = std::move(*stateDirectory);
  else if (services_.defaultStateDirectory)
    stateURL_ = services_.defaultStateDirectory().value_or(std::filesystem::path{});
  startStateWriter();
  if (stateURL_.empty()) {
    setMessage(QString::fromUtf8(ModelTexts::stateFolderFailed) + QString::fromUtf8(ModelTexts::noDataFolder));
    return;
  }
  std::error_code ec;
  std::filesystem::create_directories(stateURL_, ec);
  if (ec)
    setMessage(QString::fromUtf8(ModelTexts::stateFolderFailed) +
               QString::fromStdString(stateURL_.string() + "：" + ec.message()));
}

void StorrowModel::loadSettings() {
  SavedSettings decoded;
  bool loaded = loadStateFile(
      settingsFile, [&](std::string_view bytes) { decoded = savedSettingsFromJson(StorrowCore::json::parse(bytes)); });
  if (!loaded) return;
  // A destination that is not an absolute path can never be copied to nor kept in a job: it
  // is left out, and the message names it.
  if (auto relative = firstRelativeTarget(decoded)) {
    std::erase_if(decoded.targets, [](const TargetItem& target) { return !hasAbsolutePath(target); });
    setMessage(QString::fromUtf8(ModelTexts::targetNotAbsolute) + QString::fromStdString(*relative));
  }
  // Written back at once, so missing keys and the old folder template reach the file.
  assign(settings_, std::move(decoded), &StorrowModel::settingsChanged);
  setResumeFolder({});
  saveSettings();
}

void StorrowModel::loadHistory() {
  std::vector<HistoryEntry> entries;
  if (!loadStateFile(historyFile,
                     [&](std::string_view bytes) { entries = historyFromJson(StorrowCore::json::parse(bytes)); }))
    return;
  // Repairs stay in memory; "history.json" keeps the old values until the next save.
  for (auto& entry : entries) {
    if (entry.count == 0 && entry.reportPath && services_.engine.recordedSourceSummary) {
      if (auto summary = services_.engine.recordedSourceSummary(*entry.reportPath)) {
        entry.count = summary->count;
        entry.bytes = summary->bytes;
      }
    }
    if (entry.status == ModelTexts::statusRunning || entry.status == ModelTexts::statusWaitingForDevice) {
      entry.status = ModelTexts::statusInterrupted;
      entry.detail = ModelTexts::interruptedDetail;
    }
  }
  if (history_ == entries) return;
  history_ = std::move(entries);
  // The file is parsed once: the writer's copy is copied from this list, repairs included, in
  // the background now (a long history takes a while to copy); the model's changes of the list
  // wait for that copy.
  storedHistory_->copyFrom(history_);
  pool_.start([stored = storedHistory_] { stored->apply(); });
  emit historyReplaced();
  emit historyChanged();
}

}  // namespace Quillmere
