// Start-up steps of StorrowModel: the state folder, the settings and the history with its
// repair. The queue and presets follow in loadWorkflowState().
#include "Model/StorrowModel.h"

#include <memory>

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
  std::shared_ptr<const StorrowCore::Json> document;
  if (!loadStateFile(historyFile, [&](std::string_view bytes) {
        auto parsed = std::make_shared<const StorrowCore::Json>(StorrowCore::json::parse(bytes));
        entries = historyFromJson(*parsed);
        document = std::move(parsed);
      }))
    return;
  // The file is parsed once: the writer's copy is decoded from the same document on another
  // thread (which frees it there), then takes the repairs. Copying the model's list instead
  // would hold every change of that list until the copy was made.
  storedHistory_->change([document](std::vector<HistoryEntry>& stored) { stored = historyFromJson(*document); });
  document.reset();
  // Repairs stay in memory; "history.json" keeps the old values until the next save.
  for (std::size_t index = 0; index < entries.size(); ++index) {
    auto& entry = entries[index];
    bool repaired = false;
    if (entry.count == 0 && entry.reportPath && services_.engine.recordedSourceSummary) {
      if (auto summary = services_.engine.recordedSourceSummary(*entry.reportPath)) {
        entry.count = summary->count;
        entry.bytes = summary->bytes;
        repaired = true;
      }
    }
    if (entry.status == ModelTexts::statusRunning || entry.status == ModelTexts::statusWaitingForDevice) {
      entry.status = ModelTexts::statusInterrupted;
      entry.detail = ModelTexts::interruptedDetail;
      repaired = true;
    }
    if (repaired)
      storedHistory_->change([index, entry](std::vector<HistoryEntry>& stored) { stored.at(index) = entry; });
  }
  // The writer's copy is decoded now in the background, so that the document is not kept until
  // the first save.
  pool_.start([stored = storedHistory_] { stored->apply(); });
  if (history_ == entries) return;
  history_ = std::move(entries);
  emit historyReplaced();
  emit historyChanged();
}

}  // namespace Quillmere
