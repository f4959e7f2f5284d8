#include "Views/Pages/QueuePage.h"

#include "Views/Pages/PageTexts.h"

namespace Quillmere {
namespace {

std::vector<QueueRowListModel::Role> queueRoles() {
  using R = QueueRowView;
  return {{"id", [](const R& r) { return QVariant(r.id); }},
          {"historyID", [](const R& r) { return QVariant(r.historyID); }},
          {"title", [](const R& r) { return QVariant(r.title); }},
          {"iconName", [](const R& r) { return QVariant(r.iconName); }},
          {"iconColor", [](const R& r) { return QVariant(r.iconColor); }},
          {"statusLabel", [](const R& r) { return QVariant(r.statusLabel); }},
          {"statusColor", [](const R& r) { return QVariant(r.statusColor); }},
          {"createdText", [](const R& r) { return QVariant(r.createdText); }},
          {"pauseShown", [](const R& r) { return QVariant(r.pauseShown); }},
          {"pauseTitle", [](const R& r) { return QVariant(r.pauseTitle); }},
          {"retryShown", [](const R& r) { return QVariant(r.retryShown); }},
          {"deleteEnabled", [](const R& r) { return QVariant(r.deleteEnabled); }},
          {"deleteHelp", [](const R& r) { return QVariant(r.deleteHelp); }},
          {"cancelShown", [](const R& r) { return QVariant(r.cancelShown); }},
          {"project", [](const R& r) { return QVariant(r.project); }},
          {"camera", [](const R& r) { return QVariant(r.camera); }},
          {"card", [](const R& r) { return QVariant(r.card); }},
          {"verify", [](const R& r) { return QVariant(r.verify); }},
          {"source", [](const R& r) { return QVariant(r.source); }},
          {"destinations", [](const R& r) { return QVariant(r.destinations); }},
          {"detail", [](const R& r) { return QVariant(r.detail); }},
          {"liveShown", [](const R& r) { return QVariant(r.liveShown); }}};
}

}  // namespace

QueuePage::QueuePage(StorrowModel& model, QueueActions actions, QObject* parent)
    : QObject(parent), model_(model), actions_(std::move(actions)), rows_(queueRoles()) {
  for (auto signal : {&StorrowModel::queueChanged, &StorrowModel::historyChanged, &StorrowModel::busyChanged,
                      &StorrowModel::pausedChanged})
    connect(&model_, signal, this, &QueuePage::refresh);
  for (auto signal : {&StorrowModel::transferStageChanged, &StorrowModel::stageProgressChanged,
                      &StorrowModel::currentFileChanged, &StorrowModel::speedChanged, &StorrowModel::etaChanged})
    connect(&model_, signal, this, &QueuePage::liveChanged);
  refresh();
}

void QueuePage::refresh() {
  std::vector<QueueRowView> rows;
  const auto active = model_.activeJobID().toStdString();
  for (const auto& job : model_.queue()) rows.push_back(presentQueueRow(job, model_.history(), active));
  rows_.setItems(std::move(rows));
  // The header follows busy as well as the rows, so it is announced on every refresh.
  emit rowsChanged();
}

bool QueuePage::runEnabled() const { return canRunQueue(model_.busy(), model_.queue()); }
bool QueuePage::stopAllEnabled() const { return canStopAll(model_.busy(), model_.queue()); }

QString QueuePage::stageLabelText() const { return stageLabel(model_.transferStage()); }
double QueuePage::stageProgress() const { return model_.stageProgress(); }
QString QueuePage::percentText() const { return stagePercentText(model_.stageProgress()); }
QString QueuePage::currentFile() const { return model_.currentFile(); }
QString QueuePage::speedText() const { return QString::fromUtf8(PageTexts::liveSpeed) + model_.speed(); }
QString QueuePage::etaText() const { return QString::fromUtf8(PageTexts::liveRemaining) + model_.eta(); }

void QueuePage::runQueue() {
  if (model_.ejectingCard()) return;
  model_.setQueueEnabled(true);
  actions_.runNextQueuedJob();
}

void QueuePage::stopAll() { actions_.stopAll(); }
void QueuePage::togglePause() { actions_.togglePause(); }
void QueuePage::retry(const QString& id) { actions_.resumeQueuedJob(id); }
void QueuePage::cancel(const QString& id) { actions_.cancelQueuedJob(id); }
void QueuePage::remove(const QString& id) { actions_.deleteQueuedJob(id); }
void QueuePage::dismissMessage() { model_.setMessage({}); }
void QueuePage::chooseSource() { model_.chooseSource(); }

}  // namespace Quillmere
