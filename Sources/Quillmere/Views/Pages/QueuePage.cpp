/*
 * Turns the model's queue into list rows and passes the page's commands on to the model or to the
 * injected actions. Changes to the queue, the history, busy or pause rebuild the rows through
 * refresh(), while transfer progress only emits liveChanged and leaves the rows alone. The live
 * texts and the enabled states are not stored: they are read from the model on each call, so the
 * signals merely tell bindings to read again.
 */
#include "Views/Pages/QueuePage.h"

#include "Views/Pages/PageTextMap.h"
#include "Views/Pages/PageTexts.h"

namespace Quillmere {

QueuePage::QueuePage(StorrowModel& model, QueueActions actions, QObject* parent)
    : QObject(parent), model_(model), actions_(std::move(actions)) {
  // The braced list compiles only while its signals share one member-pointer type; a signal with
  // other parameters needs its own connect.
  for (auto signal : {&StorrowModel::queueChanged, &StorrowModel::historyChanged, &StorrowModel::busyChanged,
                      &StorrowModel::pausedChanged})
    connect(&model_, signal, this, &QueuePage::refresh);
  for (auto signal : {&StorrowModel::transferStageChanged, &StorrowModel::stageProgressChanged,
                      &StorrowModel::currentFileChanged, &StorrowModel::speedChanged, &StorrowModel::etaChanged})
    connect(&model_, signal, this, &QueuePage::liveChanged);
  // Signals report later changes only, so the rows already in the queue are loaded here.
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

QVariantMap QueuePage::texts() { return pageTextMap(); }

bool QueuePage::runEnabled() const { return canRunQueue(model_.busy(), model_.queue()); }
bool QueuePage::stopAllEnabled() const { return canStopAll(model_.busy(), model_.queue()); }

QString QueuePage::stageLabelText() const { return stageLabel(model_.transferStage()); }
double QueuePage::stageProgress() const { return model_.stageProgress(); }
QString QueuePage::percentText() const { return stagePercentText(model_.stageProgress()); }
QString QueuePage::currentFile() const { return model_.currentFile(); }
QString QueuePage::speedText() const { return QString::fromUtf8(PageTexts::liveSpeed) + model_.speed(); }
QString QueuePage::etaText() const { return QString::fromUtf8(PageTexts::liveRemaining) + model_.eta(); }

void QueuePage::runQueue() {
  // Returning before the next line also leaves the queue's enabled flag untouched during an eject.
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
