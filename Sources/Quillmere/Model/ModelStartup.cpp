// Start-up steps of StorrowModel: the state folder, the settings and the history with its
// repair. The queue and presets follow in loadWorkflowState().
#include "Model/StorrowModel.h"

#include <memory>
#include <set>

#include <QMetaObject>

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
  HistoryFileLoad load = [writer = writer_.get()](const std::function<void(std::string_view bytes)>& decode) {
    return writer->load(historyFile, decode);
  };
  // A short history is there when the window opens; a long one would hold the window's first
  // frame for seconds, so it is read beside it and arrives a moment later (takeLoadedHistory).
  std::error_code ec;
  auto size = stateURL_.empty() ? 0 : std::filesystem::file_size(stateURL_ / "history.json", ec);
  if (ec || size <= kHistoryReadAtOnceBytes) {
    addLoadedHistory(readHistory(load, services_.engine), true);
    return;
  }
  historyLoad_ = std::make_shared<HistoryHandOver>();
  // The model's end waits for the hand-over before the writer goes, so the task never outlives
  // what it uses.
  pool_.start([this, load, engine = services_.engine, handOver = historyLoad_] {
    handOver->put(readHistory(load, engine), [this] {
      QMetaObject::invokeMethod(
          this, [this] { takeLoadedHistory(); }, Qt::QueuedConnection);
    });
  });
}

void StorrowModel::takeLoadedHistory() {
  if (!historyLoad_ || !historyLoad_->ready()) return;
  auto loaded = historyLoad_->take();
  historyLoad_.reset();
  addLoadedHistory(std::move(loaded), true);
}

void StorrowModel::finishHistoryLoad() {
  if (!historyLoad_) return;
  auto loaded = historyLoad_->wait();
  historyLoad_.reset();
  addLoadedHistory(std::move(loaded), false);
}

void StorrowModel::addLoadedHistory(std::optional<LoadedHistory> loaded, bool announce) {
  // A history set as a whole while the file was read replaced the file's entries too.
  if (historyReplacedWhileLoading_) loaded.reset();
  historyReplacedWhileLoading_ = false;
  bool added = loaded && !loaded->entries.empty();
  if (added) {
    // What was added since the start is newer and stays on top; a file entry that one of them
    // continues (a resumed job keeps its identifier) is shown once, as the newer one.
    if (!history_.empty()) {
      std::set<std::string> newer;
      for (const auto& entry : history_) newer.insert(entry.id);
      auto shown = [&](const HistoryEntry& entry) { return newer.count(entry.id) > 0; };
      std::erase_if(loaded->entries, shown);
      std::erase_if(loaded->stored, shown);
    }
    // The writer's copy equals history_ here, as every change so far was replayed on it.
    storedHistory_->change(
        [older = std::make_shared<std::vector<HistoryEntry>>(std::move(loaded->stored))](auto& stored) {
          older->insert(older->begin(), std::make_move_iterator(stored.begin()), std::make_move_iterator(stored.end()));
          stored = std::move(*older);
        });
    loaded->entries.insert(loaded->entries.begin(), std::make_move_iterator(history_.begin()),
                           std::make_move_iterator(history_.end()));
    history_ = std::move(loaded->entries);
  }
  if (historySaveWaiting_) {
    historySaveWaiting_ = false;
    saveHistory();
  }
  if (!added || !announce) return;
  // The writer's copy takes the entries now in the background, so that they are not held twice
  // until the first save.
  pool_.start([stored = storedHistory_] { stored->apply(); });
  emit historyReplaced();
  emit historyChanged();
  // Cards checked before the history arrived were checked against the newer entries alone.
  verifyMountedCards(true);
}

}  // namespace Quillmere
