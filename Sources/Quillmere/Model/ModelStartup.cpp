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
  std::string loaded;
  if (!loadStateFile(historyFile, [&](std::string_view bytes) {
        entries = historyFromJson(StorrowCore::json::parse(bytes));
        loaded = bytes;
      }))
    return;
  // The writer's copy is decoded from the same bytes on its own thread, then takes the repairs.
  storedHistory_->change([bytes = std::move(loaded)](std::vector<HistoryEntry>& stored) {
    stored = historyFromJson(StorrowCore::json::parse(bytes));
  });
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
  assign(history_, std::move(entries), &StorrowModel::historyChanged);
  // The copy is made now in the background, so that its bytes are not kept until the first save.
  pool_.start([stored = storedHistory_] { stored->apply(); });
}

}  // namespace Quillmere
