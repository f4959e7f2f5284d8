/*
 * Connects the workbench page to StorrowModel: getters gather model values into input structs,
 * hand them to the view functions and return the results as variants. They compute afresh on each
 * call, so the constructor's signal wiring is what tells the page to read again. User actions go
 * the other way, into the model or through the actions_ callbacks. The destination list is also
 * copied from the settings into the optional TargetStatusModel, whose reads feed the same-volume
 * hint.
 */
#include "Views/Workbench/WorkbenchPresenter.h"

#include <set>

#include "Model/GadgetMap.h"
#include "Model/PathText.h"
#include "Views/Workbench/CategoryChips.h"
#include "Views/Workbench/CompanionApp.h"
#include "Views/Workbench/DestinationPanel.h"
#include "Views/Workbench/FolderLayouts.h"
#include "Views/Workbench/IngestEmptyState.h"
#include "Views/Workbench/IngestHeader.h"
#include "Views/Workbench/IngestMetrics.h"
#include "Views/Workbench/SourceCard.h"
#include "Views/Workbench/StartBar.h"
#include "Views/Workbench/TransferStatus.h"
#include "Views/Workbench/WorkbenchTexts.h"

namespace Quillmere {
namespace {

template <typename Range>
QVariantList variants(const Range& items) {
  return gadgetMaps(items);
}

// The source and destination paths of the current or last job, from its queue record or, once
// the record is gone, its history entry; nothing when no job ran.
struct JobPaths {
  std::string source;
  std::vector<std::string> targets;
};

// The history ID links an attempt to its records. The queue is searched first, and an empty ID
// means there is nothing to look up.
std::optional<JobPaths> lastJobPaths(const StorrowModel& model) {
  const auto id = model.lastAttemptHistoryID().toStdString();
  if (id.empty()) return std::nullopt;
  for (const auto& job : model.queue())
    if (job.historyID == id) return JobPaths{job.source, job.targets};
  for (const auto& entry : model.history())
    if (entry.id == id) return JobPaths{entry.source, entry.targets};
  return std::nullopt;
}

// A set makes order and duplicates irrelevant when two destination lists are compared. Normalising
// is purely textual, turning "/a/./b" into "/a/b", and touches no disk, so a hung mount cannot
// block it.
std::set<std::filesystem::path> normalPaths(const std::vector<std::string>& paths) {
  std::set<std::filesystem::path> out;
  for (const auto& path : paths) out.insert(std::filesystem::path(path).lexically_normal());
  return out;
}

// The job's source name when the job is not the selected source's with today's destinations.
QString foreignJobSourceName(const StorrowModel& model) {
  auto job = lastJobPaths(model);
  if (!job) return {};
  const auto source = std::filesystem::path(job->source).lexically_normal();
  auto selected = model.source();
  std::vector<std::string> destinations;
  for (const auto& target : model.settings().targets) destinations.push_back(target.path);
  // Both the source and the full destination set must match; adding or removing one destination
  // after the job makes it foreign.
  if (selected && selected->url.lexically_normal() == source && normalPaths(job->targets) == normalPaths(destinations))
    return {};
  // A path ending in a slash has an empty filename, so "/Volumes/CARD/" takes "CARD" from its
  // parent path. For "/" both names are empty and the whole path is used.
  auto name = source.filename().empty() ? source.parent_path().filename() : source.filename();
  return QString::fromStdString(name.empty() ? source.string() : name.string());
}

}  // namespace

// A getter that starts reading another model value needs that value's signal added to its list
// here, or the page keeps showing the old result.
WorkbenchPresenter::WorkbenchPresenter(StorrowModel* model, TargetStatusModel* targets, QObject* parent)
    : QObject(parent), model_(model), targets_(targets) {
  using M = StorrowModel;
  // Each property's inputs, as its function below reads them.
  follow(&WorkbenchPresenter::headerChanged, &M::sourceChanged, &M::recognizingSourceChanged,
         &M::deviceRecognitionsChanged, &M::scanningChanged, &M::busyChanged);
  follow(&WorkbenchPresenter::metricsChanged, &M::scanCompletedChanged, &M::totalBytesChanged, &M::filesChanged,
         &M::settingsChanged);
  follow(&WorkbenchPresenter::chipsChanged, &M::filesChanged, &M::filterChanged);
  follow(&WorkbenchPresenter::emptyStateChanged, &M::scanningChanged, &M::scanCompletedChanged, &M::busyChanged);
  follow(&WorkbenchPresenter::showsFileListChanged, &M::filesChanged);
  follow(&WorkbenchPresenter::bannerIconChanged, &M::successChanged);
  follow(&WorkbenchPresenter::transferStatusChanged, &M::busyChanged, &M::pausedChanged, &M::stoppingChanged,
         &M::successChanged, &M::phaseChanged, &M::speedChanged, &M::etaChanged, &M::currentFileChanged,
         &M::transferStageChanged, &M::stageProgressChanged, &M::progressChanged, &M::completedCountChanged,
         &M::plannedCountChanged, &M::completedCardChanged, &M::sourcesChanged, &M::ejectingCardChanged,
         &M::lastAttemptHistoryIDChanged, &M::sourceChanged, &M::queueChanged, &M::historyChanged);
  // The destinations decide whether the last job is still the selected source's.
  connect(model, &StorrowModel::settingsChanged, this, [this] {
    const auto& destinations = model_->settings().targets;
    // Settings change for many reasons; comparing with the last list avoids recomputing the
    // transfer status when the destinations are the same.
    if (destinations == lastTargets_) return;
    lastTargets_ = destinations;
    emit transferStatusChanged();
  });
  follow(&WorkbenchPresenter::startBarChanged, &M::settingsChanged, &M::scanCompletedChanged, &M::totalBytesChanged,
         &M::canStartChanged, &M::busyChanged, &M::selectedSourceChanged, &M::cardCopyMatchesChanged, &M::sourceChanged,
         &M::queueChanged);
  follow(&WorkbenchPresenter::settingsViewChanged, &M::settingsChanged);
  follow(&WorkbenchPresenter::destinationHintsChanged, &M::settingsChanged);
  follow(&WorkbenchPresenter::pathPreviewChanged, &M::sourceChanged, &M::namespaceChanged, &M::settingsChanged);
  follow(&WorkbenchPresenter::sourceCardsChanged, &M::sourcesChanged, &M::selectedSourceChanged,
         &M::cardCopyMatchesChanged, &M::deviceRecognitionsChanged);
  connect(model, &StorrowModel::settingsChanged, this, &WorkbenchPresenter::syncTargets);
  if (targets_ != nullptr) {
    // The hint depends on the folder reads as well as on the settings, so it has this second
    // trigger.
    connect(targets_, &TargetStatusModel::sameVolumeChanged, this, &WorkbenchPresenter::destinationHintsChanged);
    // A mount or unmount may take a destination away or bring it back; a job's end changes
    // the free space.
    connect(model, &StorrowModel::volumesChanged, targets_, &TargetStatusModel::refresh);
    connect(model, &StorrowModel::busyChanged, targets_, [this] {
      // A job's start needs no new read; the folders are read when busy has gone back to false.
      if (model_ && !model_->busy()) targets_->refresh();
    });
  }
  // Without this starting value, the first settings change would look like a change of
  // destinations.
  lastTargets_ = model->settings().targets;
  // The connections cover later changes only, so the list is filled once here.
  syncTargets();
}

// May run on every settings change, because setTargets returns early when the paths are the same.
void WorkbenchPresenter::syncTargets() {
  if (targets_ == nullptr || !model_) return;
  std::vector<std::string> paths;
  for (const auto& target : model_->settings().targets) paths.push_back(target.path);
  targets_->setTargets(std::move(paths));
}

QVariant WorkbenchPresenter::header() const {
  IngestHeaderInput input;
  if (auto source = model_->source()) input.sourcePath = source->url.string();
  input.recognizingSource = model_->recognizingSource();
  // The input borrows the model's map by pointer and is used up within this call.
  input.deviceRecognitions = &model_->deviceRecognitions();
  input.scanning = model_->scanning();
  input.busy = model_->busy();
  return gadgetMap(ingestHeader(input));
}

QVariantList WorkbenchPresenter::metrics() const {
  return variants(
      ingestMetrics(model_->scanCompleted(), model_->totalBytes(), model_->files().size(), model_->settings()));
}

QVariantList WorkbenchPresenter::chips() const {
  // Counts per category come from the files model, while the total is the size of the model's
  // whole file list.
  return variants(categoryChips(model_->filesModel()->categoryCounts(), static_cast<int>(model_->files().size()),
                                model_->filter()));
}

QVariant WorkbenchPresenter::emptyState() const {
  return gadgetMap(ingestEmptyState(model_->scanning(), model_->scanCompleted(), model_->busy()));
}

bool WorkbenchPresenter::showsFileList() const { return !model_->files().empty(); }

QVariant WorkbenchPresenter::bannerIcon() const { return gadgetMap(Quillmere::bannerIcon(model_->success())); }

// transferStatus reads this flag, which no model signal covers, so the setter announces both
// properties.
void WorkbenchPresenter::setHasRetryableJob(bool value) {
  if (value == hasRetryableJob_) return;
  hasRetryableJob_ = value;
  emit hasRetryableJobChanged();
  emit transferStatusChanged();
}

QVariant WorkbenchPresenter::transferStatus() const {
  TransferStatusInput input;
  input.busy = model_->busy();
  input.paused = model_->paused();
  input.stopping = model_->stopping();
  input.success = model_->success();
  input.phase = model_->phase();
  input.speed = model_->speed();
  input.eta = model_->eta();
  input.currentFile = model_->currentFile();
  input.transferStage = model_->transferStage();
  input.stageProgress = model_->stageProgress();
  input.progress = model_->progress();
  input.completedCount = model_->completedCount();
  input.plannedCount = model_->plannedCount();
  // The finished card and the listed sources are converted to text in the same way, because the
  // eject decision compares them as strings.
  if (const auto& card = model_->completedCard()) input.completedCardPath = card->url.string();
  for (const auto& source : model_->sources()) input.sourcePaths.push_back(source.url.string());
  input.ejectingCard = model_->ejectingCard();
  input.hasRetryableJob = hasRetryableJob_;
  // Read on every progress tick; a running job's own status never names another card.
  if (!input.busy) input.foreignJobSource = foreignJobSourceName(*model_);
  return gadgetMap(Quillmere::transferStatus(input));
}

QVariant WorkbenchPresenter::startBar() const {
  StartBarInput input;
  input.targetCount = model_->settings().targets.size();
  input.scanCompleted = model_->scanCompleted();
  input.totalBytes = model_->totalBytes();
  input.canStart = model_->canStart();
  input.busy = model_->busy();
  input.selectedSource = model_->selectedSource();
  input.cardCopyMatches = &model_->cardCopyMatches();
  // Tests the model's source itself, while selectedSource above is the path used to look up
  // earlier copies.
  input.sourceListed = model_->source().has_value();
  input.queueCount = model_->queue().size();
  return gadgetMap(Quillmere::startBar(input));
}

QVariantList WorkbenchPresenter::modeChoices() const { return variants(Quillmere::modeChoices(model_->settings())); }

// Gives the value of the first choice marked selected, or an empty string when none is.
QString WorkbenchPresenter::currentMode() const {
  for (const auto& choice : Quillmere::modeChoices(model_->settings()))
    if (choice.selected) return choice.value;
  return {};
}

QVariantList WorkbenchPresenter::verificationChoices() const {
  return variants(Quillmere::verificationChoices(model_->settings()));
}

QVariant WorkbenchPresenter::modeNotes() const { return gadgetMap(Quillmere::modeNotes(model_->settings())); }

QVariantList WorkbenchPresenter::toggles() const { return variants(optionToggles(model_->settings())); }

QVariant WorkbenchPresenter::destinationHints() const {
  // Without a target model the volumes count as not shared.
  return gadgetMap(
      Quillmere::destinationHints(model_->settings().targets.size(), targets_ != nullptr && targets_->sameVolume()));
}

QString WorkbenchPresenter::pathPreview() const {
  return destinationPathPreview(model_->source().has_value(), model_->jobNamespace(), model_->settings());
}

QString WorkbenchPresenter::layoutButtonTitle() const {
  return folderLayoutButtonTitle(model_->settings().directoryTemplate);
}

QVariantList WorkbenchPresenter::layouts() const { return variants(folderLayouts()); }

QVariantMap WorkbenchPresenter::texts() {
  QVariantMap map;
  insertKeyedTexts(map, WorkbenchTexts::pageTexts);
  return map;
}

// The path is matched against the current sources, so a card that has just gone yields an empty
// variant, which the page must accept.
QVariant WorkbenchPresenter::sourceCard(const QString& path, const QString& subtitle) const {
  const auto wanted = fsPath(path);
  for (const auto& item : model_->sources())
    if (item.url == wanted)
      return gadgetMap(Quillmere::sourceCard(item, subtitle, model_->selectedSource(), model_->cardCopyMatches(),
                                             model_->deviceRecognitions()));
  return {};
}

// Keeps the model's order. Each text can be handed back to sourceCard, which converts it to a path
// again before comparing.
QStringList WorkbenchPresenter::sourcePaths() const {
  QStringList paths;
  for (const auto& item : model_->sources()) paths.append(qtPath(item.url));
  return paths;
}

// The source is selected before the page switches, so the ingest page opens on the clicked card.
void WorkbenchPresenter::clickSource(const QString& path) {
  model_->selectSource(path);
  model_->setPage(StorrowModel::WorkspacePage::Ingest);
}

void WorkbenchPresenter::chooseLayout(int index) {
  // A negative index would become a huge number in the size_t casts below.
  if (index < 0) return;
  const auto first = folderLayoutAssignments(model_->settings(), static_cast<std::size_t>(index))[0];
  // No first assignment means the choice changes nothing, and the dated step is skipped too.
  if (!first) return;
  model_->setSettings(*first);
  // A fresh copy of what the first assignment left.
  if (folderLayouts()[static_cast<std::size_t>(index)].setsDated) {
    auto second = model_->settings();
    // Layouts without setsDated do not get here and keep whatever the first assignment left in
    // dated.
    second.dated = true;
    model_->setSettings(std::move(second));
  }
}

void WorkbenchPresenter::chooseCustomLayout() { model_->setPage(StorrowModel::WorkspacePage::Workflow); }

// The key is looked up among the toggles built from the current settings, so an unknown key or a
// toggle that is disabled now changes nothing, whatever the page still shows.
void WorkbenchPresenter::setToggle(const QString& key, bool value) {
  for (const auto& toggle : optionToggles(model_->settings())) {
    if (toggle.key != key) continue;
    if (!toggle.enabled) return;
    // The new value must be in the settings before scan is called, so that the scan starts with
    // it.
    model_->setSetting(key, value);
    if (toggle.rescans) model_->scan();
    return;
  }
}

// The page's path text goes through fsPath to a plain string, the form in which target paths are
// stored.
void WorkbenchPresenter::removeTarget(const QString& path) {
  model_->setSettings(withoutTarget(model_->settings(), fsPath(path).string()));
}

void WorkbenchPresenter::revealTarget(const QString& path) {
  if (actions_.reveal) actions_.reveal(fsPath(path));
}

void WorkbenchPresenter::start() {
  // Checked again here because the state may have changed since the button was drawn.
  if (!model_->canStart()) return;
  // Queued before the eject check, so that a start during an eject is kept and not lost.
  if (actions_.enqueueSelectedSource) actions_.enqueueSelectedSource();
  // The job waits in the queue until the card has been ejected and the user starts again.
  if (model_->ejectingCard()) return;
  // The queue is enabled before the next job is asked for; enabling it earlier would also switch
  // it on during an eject.
  model_->setQueueEnabled(true);
  if (actions_.runNextQueuedJob) actions_.runNextQueuedJob();
}

void WorkbenchPresenter::addToQueue() {
  // The same conditions as the view's addToQueueEnabled. A running job does not prevent queueing.
  if (!model_->source().has_value() || model_->settings().targets.empty()) return;
  if (actions_.enqueueSelectedSource) actions_.enqueueSelectedSource();
  model_->setPage(StorrowModel::WorkspacePage::Queue);
}

void WorkbenchPresenter::showQueue() { model_->setPage(StorrowModel::WorkspacePage::Queue); }

void WorkbenchPresenter::retryJob() {
  // Both callbacks are needed: one finds the job, the other resumes it.
  if (!actions_.retryableJobID || !actions_.resumeQueuedJob) return;
  // The ID is asked for at the moment of the click, and nothing happens if no job can be retried
  // by then.
  if (auto id = actions_.retryableJobID()) actions_.resumeQueuedJob(*id);
}

QVariantMap WorkbenchPresenter::openCompanion() {
  const auto outcome = Quillmere::openCompanion();
  // The alert's fields are in the map for every outcome, so the caller must look at "kind" before
  // showing them. Any kind other than the two tested is reported as "missing".
  QVariantMap alert = gadgetMap(outcome.missingAlert);
  using Kind = CompanionOutcome::Kind;
  alert.insert(QStringLiteral("kind"), outcome.kind == Kind::launched       ? QStringLiteral("launched")
                                       : outcome.kind == Kind::launchFailed ? QStringLiteral("launchFailed")
                                                                            : QStringLiteral("missing"));
  alert.insert(QStringLiteral("error"), outcome.error);
  return alert;
}

QVariantMap WorkbenchPresenter::destinationTexts() const {
  QVariantMap texts;
  for (const auto& [key, text] : WorkbenchTexts::destinationColumnTexts) {
    const auto value = QString::fromUtf8(text);
    texts.insert(QString::fromLatin1(key), value);
    // Texts with bold markers get a second entry without them: "**A** b" under "hint" also gives
    // "A b" under "hintPlain". A text without markers has no Plain entry.
    if (value.contains(QLatin1String("**")))
      texts.insert(QString::fromLatin1(key) + QStringLiteral("Plain"), QString(value).remove(QStringLiteral("**")));
  }
  return texts;
}

}  // namespace Quillmere
