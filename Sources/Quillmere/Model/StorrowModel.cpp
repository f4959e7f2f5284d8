/*
 * Builds and ends the model, holds the setters of its published values and turns its records into
 * the QVariant forms the pages read. Plain setters go through assign(), which emits a signal only
 * when the value differs, and connectComputedMembers() passes those signals on to whatever is
 * computed from them. Each history change is made twice, on history_ and as a queued change on
 * storedHistory_, so the two must see the same changes in the same order.
 */
#include "Model/StorrowModel.h"

#include <QDateTime>
#include <QVariantList>
#include <QVariantMap>

#include <algorithm>

#include "Model/JsonVariant.h"
#include "Model/ModelTexts.h"
#include "Model/PathText.h"
#include "QuillmereDevices/MetadataLibraries.h"
#include "StorrowCore/Enumerations.h"

namespace Quillmere {

StorrowModel::StorrowModel(ModelServices services, std::optional<std::filesystem::path> stateDirectory,
                           bool watchVolumes, QObject* parent)
    : QObject(parent),
      services_(std::move(services)),
      sources_(this),
      files_(this),
      filter_(QString::fromUtf8(ModelTexts::allCategories)),
      eta_(QString::fromUtf8(ModelTexts::noValue)),
      speed_(QString::fromUtf8(ModelTexts::noValue)),
      phase_(QString::fromUtf8(ModelTexts::phaseWaiting)),
      metadata_(QString::fromUtf8(ModelTexts::chooseFileForInfo)),
      scanToken_(QUuid::createUuid()),
      visibleFiles_(this) {
  // Card checks re-hash whole cards: two at a time at most, beside the user's own work.
  cardCheckPool_.setMaxThreadCount(2);
  // Connected before anything is loaded, so that a signal emitted by the loads already reaches the
  // computed values.
  connectComputedMembers();
  // Before any background work reads media metadata; a second call changes nothing.
  initializeMetadataLibraries();

  // Start-up order: state folder, settings, history with its repair, queue and presets, and
  // last the source list, so that the first card check already sees the history.
  fixStateFolder(std::move(stateDirectory));
  loadSettings();
  // A long history may still be on its way when this returns; the constructor does not wait for
  // it.
  loadHistory();
  loadWorkflowState();
  if (watchVolumes) {
    refreshVolumes(true);
    startVolumeWatching();
  }
}

// The order matters. A history still being read is taken first, while the writer exists to receive
// a save that waited for it. Ending the writer then blocks until its writes are done. Background
// work is cancelled before it is waited for, because waitForDone() returns only when the running
// tasks have ended, and the members they use must outlive them.
StorrowModel::~StorrowModel() {
  finishHistoryLoad();
  // Every save asked for is written before the model ends; what the writer reports now has no
  // message line to go to.
  writer_.reset();
  // A full re-hash of a card must not hold up the end of the program.
  cancelCardChecks();
  if (scanControl_) scanControl_->cancel();
  cancelDeviceRecognition();
  pool_.waitForDone();
  cardCheckPool_.waitForDone();
}

// Wires each input's signal to the signal of what is computed from it. Chains can have several
// steps: selectedSourceChanged emits sourceChanged, which emits canStartChanged. A new input of a
// computed value must be connected here, or the pages go on showing the old result.
void StorrowModel::connectComputedMembers() {
  connect(this, &StorrowModel::sourcesChanged, this, &StorrowModel::sourceChanged);
  connect(this, &StorrowModel::selectedSourceChanged, this, &StorrowModel::sourceChanged);

  // The visible list is stored rather than computed on reading, so its inputs call a function that
  // refreshes it instead of only passing a signal on.
  connect(this, &StorrowModel::filesChanged, this, &StorrowModel::refreshVisibleFiles);
  connect(this, &StorrowModel::filterChanged, this, &StorrowModel::refreshVisibleFiles);
  connect(this, &StorrowModel::searchChanged, this, &StorrowModel::refreshVisibleFiles);

  connect(this, &StorrowModel::filesChanged, this, &StorrowModel::selectedPreviewChanged);
  connect(this, &StorrowModel::selectedFileChanged, this, &StorrowModel::selectedPreviewChanged);

  connect(this, &StorrowModel::filesChanged, this, &StorrowModel::totalBytesChanged);

  connect(this, &StorrowModel::resumeFolderChanged, this, &StorrowModel::namespaceChanged);
  connect(this, &StorrowModel::settingsChanged, this, &StorrowModel::namespaceChanged);
  connect(this, &StorrowModel::selectedSourceChanged, this, &StorrowModel::namespaceChanged);
  connect(this, &StorrowModel::deviceRecognitionsChanged, this, &StorrowModel::namespaceChanged);

  // The signals share one member-function type without arguments, which lets them stand in one
  // list.
  for (auto signal : {&StorrowModel::sourceChanged, &StorrowModel::settingsChanged, &StorrowModel::scanCompletedChanged,
                      &StorrowModel::filesChanged, &StorrowModel::scanningChanged, &StorrowModel::busyChanged,
                      &StorrowModel::ejectingCardChanged})
    connect(this, signal, this, &StorrowModel::canStartChanged);
}

// ---- Plain setters.

void StorrowModel::setDropActive(bool value) { assign(dropActive_, value, &StorrowModel::dropActiveChanged); }
void StorrowModel::setPage(WorkspacePage value) { assign(page_, value, &StorrowModel::pageChanged); }
void StorrowModel::setSelectedFile(const QString& value) {
  assign(selectedFile_, value, &StorrowModel::selectedFileChanged);
}
void StorrowModel::setFilter(const QString& value) { assign(filter_, value, &StorrowModel::filterChanged); }
void StorrowModel::setSearch(const QString& value) { assign(search_, value, &StorrowModel::searchChanged); }
void StorrowModel::setResumeFolder(const QString& value) {
  assign(resumeFolder_, value, &StorrowModel::resumeFolderChanged);
}
// While the file is being read, history_ holds only what was added since the start, so the
// comparison is left out then. Setting an empty history over an empty history_ must still drop the
// file's entries.
void StorrowModel::setHistory(std::vector<HistoryEntry> value) {
  // The whole history: the file's entries still being read are replaced too.
  if (historyLoad_)
    historyReplacedWhileLoading_ = true;
  else if (history_ == value)
    return;
  // The change owns its copy, because it may run later on the writer's thread, when `value` has
  // long been moved into history_.
  storedHistory_->change([copy = value](std::vector<HistoryEntry>& stored) { stored = copy; });
  history_ = std::move(value);
  emit historyReplaced();
  emit historyChanged();
}
void StorrowModel::addHistoryEntry(HistoryEntry entry) {
  // Copied before the next line moves the entry away. Both lists insert at the front, which keeps
  // their indexes equal.
  storedHistory_->change([copy = entry](std::vector<HistoryEntry>& stored) { stored.insert(stored.begin(), copy); });
  history_.insert(history_.begin(), std::move(entry));
  emit historyEntryAdded();
  emit historyChanged();
}
void StorrowModel::changeHistoryEntry(const std::string& id, const std::function<void(HistoryEntry&)>& change) {
  auto entry = std::find_if(history_.begin(), history_.end(), [&](const HistoryEntry& e) { return e.id == id; });
  if (entry == history_.end()) return;
  // The change is tried on a copy, so that it can be compared with the entry, and a change that
  // throws leaves both lists as they were.
  auto changed = *entry;
  change(changed);
  if (changed == *entry) return;
  auto index = static_cast<std::size_t>(entry - history_.begin());
  // An index is enough because changes are replayed in order: if entry 3 is changed and a new one
  // is then added on top, the replay still finds it at 3 and inserts afterwards. at() throws if
  // the lists ever fell out of step, instead of writing out of bounds.
  storedHistory_->change([index, copy = changed](std::vector<HistoryEntry>& stored) { stored.at(index) = copy; });
  *entry = std::move(changed);
  emit historyEntryChanged(static_cast<int>(index));
  emit historyChanged();
}
// Equal jobs in the same order count as no change. The setter itself writes no file; that is
// saveQueue()'s part.
void StorrowModel::setQueue(std::vector<QueueJob> value) {
  assign(queue_, std::move(value), &StorrowModel::queueChanged);
}
void StorrowModel::setPresets(std::vector<WorkflowPreset> value) {
  assign(presets_, std::move(value), &StorrowModel::presetsChanged);
}
void StorrowModel::setEta(const QString& value) { assign(eta_, value, &StorrowModel::etaChanged); }
void StorrowModel::setQueueEnabled(bool value) { assign(queueEnabled_, value, &StorrowModel::queueEnabledChanged); }
void StorrowModel::setScanning(bool value) { assign(scanning_, value, &StorrowModel::scanningChanged); }
void StorrowModel::setScanCompleted(bool value) { assign(scanCompleted_, value, &StorrowModel::scanCompletedChanged); }
void StorrowModel::setBusy(bool value) { assign(busy_, value, &StorrowModel::busyChanged); }
void StorrowModel::setPaused(bool value) { assign(paused_, value, &StorrowModel::pausedChanged); }
void StorrowModel::setStopping(bool value) { assign(stopping_, value, &StorrowModel::stoppingChanged); }
void StorrowModel::setProgress(double value) { assign(progress_, value, &StorrowModel::progressChanged); }
void StorrowModel::setStageProgress(double value) {
  assign(stageProgress_, value, &StorrowModel::stageProgressChanged);
}
// The stage is no Q_PROPERTY, so it is followed through its getter and signal in C++.
void StorrowModel::setTransferStage(StorrowCore::CopyStage value) {
  assign(transferStage_, value, &StorrowModel::transferStageChanged);
}
void StorrowModel::setCompletedCount(int value) {
  assign(completedCount_, value, &StorrowModel::completedCountChanged);
}
void StorrowModel::setPlannedCount(int value) { assign(plannedCount_, value, &StorrowModel::plannedCountChanged); }
void StorrowModel::setWrittenBytes(qint64 value) { assign(writtenBytes_, value, &StorrowModel::writtenBytesChanged); }
void StorrowModel::setSpeed(const QString& value) { assign(speed_, value, &StorrowModel::speedChanged); }
void StorrowModel::setPhase(const QString& value) { assign(phase_, value, &StorrowModel::phaseChanged); }
void StorrowModel::setCurrentFile(const QString& value) {
  assign(currentFile_, value, &StorrowModel::currentFileChanged);
}
void StorrowModel::setMessage(const QString& value) { assign(message_, value, &StorrowModel::messageChanged); }
void StorrowModel::setSuccess(bool value) { assign(success_, value, &StorrowModel::successChanged); }
void StorrowModel::setMetadata(const QString& value) { assign(metadata_, value, &StorrowModel::metadataChanged); }
void StorrowModel::setQuitWhenFinished(bool value) {
  assign(quitWhenFinished_, value, &StorrowModel::quitWhenFinishedChanged);
}
// Not a Q_PROPERTY either: page bindings do not see the running job's identifier.
void StorrowModel::setActiveJobID(const QString& value) {
  assign(activeJobID_, value, &StorrowModel::activeJobIDChanged);
}
void StorrowModel::setLastAttemptHistoryID(const QString& value) {
  assign(lastAttemptHistoryID_, value, &StorrowModel::lastAttemptHistoryIDChanged);
}
// Path and UUID are both compared, so another card mounted at the same path still notifies. An
// empty optional clears the card.
void StorrowModel::setCompletedCard(std::optional<CompletedCard> value) {
  assign(completedCard_, std::move(value), &StorrowModel::completedCardChanged);
}
// One change here also emits sourceChanged, canStartChanged and namespaceChanged through the
// connections made at the start.
void StorrowModel::setSelectedSource(const QString& value) {
  assign(selectedSource_, value, &StorrowModel::selectedSourceChanged);
}
void StorrowModel::setRecognizingSource(const QString& value) {
  assign(recognizingSource_, value, &StorrowModel::recognizingSourceChanged);
}

void StorrowModel::setSources(std::vector<SourceItem> value) {
  // The list model does the comparing that assign() does for plain fields; its result decides
  // whether the signal goes out.
  if (sources_.setItems(std::move(value))) emit sourcesChanged();
}

void StorrowModel::setFiles(std::vector<PreviewFile> value) {
  // This one signal refreshes the visible list and renews the selected preview, the total and
  // canStart.
  if (files_.setItems(std::move(value))) emit filesChanged();
}

// ---- The pages' forms of the records.

QVariantMap StorrowModel::settingsVariant() const { return variantFromJson(toJson(settings_)).toMap(); }

// Decodes into a separate value, so that a throw leaves settings_ untouched. What decodes can
// still be refused by setSettings(); its result is not passed on here, and the page learns of it
// from the message line.
void StorrowModel::setSettingsVariant(const QVariantMap& value) {
  SavedSettings decoded;
  try {
    decoded = editedSettingsFromJson(jsonFromVariant(value));
  } catch (const std::exception&) {
    return;
  }
  setSettings(std::move(decoded));
}

// Even one field takes the whole round trip: the settings become a map, one key is replaced and
// the map is decoded again. A value the decoder refuses therefore changes nothing, and a null
// value removes the key, so that the decoder meets a missing field.
void StorrowModel::setSetting(const QString& key, const QVariant& value) {
  auto map = settingsVariant();
  if (value.isNull())
    map.remove(key);
  else
    map.insert(key, value);
  setSettingsVariant(map);
}

// Converts the whole list at each read, so a binding to a long history pays for every entry after
// each historyChanged.
QVariantList StorrowModel::historyVariant() const { return variantFromJson(historyToJson(history_)).toList(); }
QVariantList StorrowModel::queueVariant() const { return variantFromJson(queueToJson(queue_)).toList(); }
QVariantList StorrowModel::presetsVariant() const { return variantFromJson(presetsToJson(presets_)).toList(); }

QVariant StorrowModel::completedCardVariant() const {
  // An invalid QVariant reaches QML as undefined, which a page can test for.
  if (!completedCard_) return {};
  return QVariantMap{{QStringLiteral("url"), qtPath(completedCard_->url)},
                     {QStringLiteral("uuid"), QString::fromStdString(completedCard_->uuid)}};
}

// Keyed by path; a card without a result has no key.
QVariantMap StorrowModel::cardCopyMatchesVariant() const {
  QVariantMap out;
  for (const auto& [path, match] : cardCopyMatches_)
    out.insert(QString::fromStdString(path),
               QVariantMap{{QStringLiteral("wholeCard"), match.wholeCard}, {QStringLiteral("sampled"), match.sampled}});
  return out;
}

namespace {

// The subtitle is the one the source list computed when it was rebuilt.
QVariantMap sourceMap(const SourceItem& item, const QString& subtitle) {
  // The sizes are stored as qint64 explicitly, so the variant's type does not depend on the
  // record's integer type.
  return {{QStringLiteral("path"), qtPath(item.url)},
          {QStringLiteral("name"), QString::fromStdString(item.name())},
          {QStringLiteral("subtitle"), subtitle},
          {QStringLiteral("removable"), item.removable},
          {QStringLiteral("capacity"), QVariant::fromValue<qint64>(item.capacity)},
          {QStringLiteral("free"), QVariant::fromValue<qint64>(item.free)},
          {QStringLiteral("isCard"), item.isCard}};
}

QVariantMap previewMap(const PreviewFile& file) {
  // QDateTime counts milliseconds, so the finer part is cut off: 1.2345678 s becomes 1234 ms.
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(file.modified.time_since_epoch()).count();
  return {{QStringLiteral("path"), qtPath(file.url)},
          {QStringLiteral("relative"), QString::fromStdString(file.relative)},
          {QStringLiteral("category"), QString::fromStdString(file.category)},
          {QStringLiteral("size"), QVariant::fromValue<qint64>(file.size)},
          {QStringLiteral("modified"), QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC)},
          {QStringLiteral("symbol"), QString::fromStdString(file.symbol())}};
}

}  // namespace

// The selection is kept only as a path and looked up in the present list at each read. A selected
// source that is no longer listed therefore gives an invalid value, although selectedSource_ still
// names it. The row found also picks the subtitle.
QVariant StorrowModel::sourceVariant() const {
  if (selectedSource_.isEmpty()) return {};
  const auto wanted = fsPath(selectedSource_);
  const auto& items = sources_.items();
  for (std::size_t row = 0; row < items.size(); ++row)
    if (items[row].url == wanted) return sourceMap(items[row], sources_.subtitle(static_cast<int>(row)));
  return {};
}

// No selected file gives an invalid QVariant rather than an empty map.
QVariant StorrowModel::selectedPreviewVariant() const {
  auto file = selectedPreview();
  return file ? QVariant(previewMap(*file)) : QVariant();
}

// The property is CONSTANT, so bindings are never told of a change: stateURL_ has to keep the
// value fixed during construction.
QString StorrowModel::stateFolder() const { return qtPath(stateURL_); }

}  // namespace Quillmere
