// What the sidebar's source cards, the ingest page, the destination column, the start bar and
// the folder layout picker show, as properties over the one StorrowModel, computed from the
// model's values when read (nothing here reads a file); each property announces a change only
// when one of its own inputs changed, so the copy's progress does not recompute the settings
// panels. Also the actions of those pages: model assignments, and the start, queue and retry
// sequences, which call the job runner through WorkbenchActions. Values come as maps of the
// presenters' fields (SourceCard.h, IngestHeader.h, ... name them), lists as lists of such
// maps. Main thread only.
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <filesystem>
#include <functional>
#include <optional>

#include "Model/StorrowModel.h"
#include "Views/Workbench/TargetStatusModel.h"

namespace Quillmere {

// The job runner's and the desktop's calls that the workbench's buttons make; any may be empty.
struct WorkbenchActions {
  std::function<void()> enqueueSelectedSource;
  std::function<void()> runNextQueuedJob;
  // The id of the job the page offers to retry or continue, read at click time.
  std::function<std::optional<QString>()> retryableJobID;
  std::function<void(const QString&)> resumeQueuedJob;
  // Shows a folder in the file manager.
  std::function<void(const std::filesystem::path&)> reveal;
};

class WorkbenchPresenter : public QObject {
  Q_OBJECT
  Q_PROPERTY(QVariant header READ header NOTIFY headerChanged)
  Q_PROPERTY(QVariantList metrics READ metrics NOTIFY metricsChanged)
  Q_PROPERTY(QVariantList chips READ chips NOTIFY chipsChanged)
  Q_PROPERTY(QVariant emptyState READ emptyState NOTIFY emptyStateChanged)
  // The file list (with its header and footer) while the scan has files, even when the chip or
  // the search leaves none visible; otherwise the empty state.
  Q_PROPERTY(bool showsFileList READ showsFileList NOTIFY showsFileListChanged)
  Q_PROPERTY(QVariant bannerIcon READ bannerIcon NOTIFY bannerIconChanged)
  Q_PROPERTY(QVariant transferStatus READ transferStatus NOTIFY transferStatusChanged)
  Q_PROPERTY(bool hasRetryableJob READ hasRetryableJob WRITE setHasRetryableJob NOTIFY hasRetryableJobChanged)
  Q_PROPERTY(QVariant startBar READ startBar NOTIFY startBarChanged)
  // The destination column's choices, notes and toggles and the layout button follow the
  // settings alone.
  Q_PROPERTY(QVariantList modeChoices READ modeChoices NOTIFY settingsViewChanged)
  // The value of the selected mode choice, for the segmented picker.
  Q_PROPERTY(QString currentMode READ currentMode NOTIFY settingsViewChanged)
  Q_PROPERTY(QVariantList verificationChoices READ verificationChoices NOTIFY settingsViewChanged)
  Q_PROPERTY(QVariant modeNotes READ modeNotes NOTIFY settingsViewChanged)
  Q_PROPERTY(QVariantList toggles READ toggles NOTIFY settingsViewChanged)
  Q_PROPERTY(QString layoutButtonTitle READ layoutButtonTitle NOTIFY settingsViewChanged)
  Q_PROPERTY(QVariant destinationHints READ destinationHints NOTIFY destinationHintsChanged)
  Q_PROPERTY(QString pathPreview READ pathPreview NOTIFY pathPreviewChanged)
  Q_PROPERTY(QVariantList layouts READ layouts CONSTANT)
  Q_PROPERTY(Quillmere::TargetStatusModel* targets READ targets CONSTANT)
  // The fixed texts of the source list, the ingest page and the preview window, by key.
  Q_PROPERTY(QVariant texts READ textsVariant CONSTANT)
  // The destination column's and the transfer block's fixed texts by key; markup texts also
  // come as "<key>Plain" without their emphasis marks, for screen readers.
  Q_PROPERTY(QVariant destinationTexts READ destinationTextsVariant CONSTANT)

 public:
  // `targets` is fed from the settings here and read again on every mount change and at each
  // job's end.
  WorkbenchPresenter(StorrowModel* model, TargetStatusModel* targets, QObject* parent = nullptr);
  void setActions(WorkbenchActions actions) { actions_ = std::move(actions); }

  QVariant header() const;
  QVariantList metrics() const;
  QVariantList chips() const;
  QVariant emptyState() const;
  bool showsFileList() const;
  QVariant bannerIcon() const;
  QVariant transferStatus() const;
  bool hasRetryableJob() const { return hasRetryableJob_; }
  // Set by the job runner's side while it offers a job to retry or continue.
  void setHasRetryableJob(bool value);
  QVariant startBar() const;
  QVariantList modeChoices() const;
  QString currentMode() const;
  QVariantList verificationChoices() const;
  QVariant modeNotes() const;
  QVariantList toggles() const;
  QVariant destinationHints() const;
  QString pathPreview() const;
  QString layoutButtonTitle() const;
  QVariantList layouts() const;
  TargetStatusModel* targets() const { return targets_; }
  static QVariantMap texts();
  // As a plain value, so QML reads it by key.
  static QVariant textsVariant() { return texts(); }
  QVariantMap destinationTexts() const;
  QVariant destinationTextsVariant() const { return destinationTexts(); }

  // One source card of the sidebar, for the row's path and its subtitle role; read it again on
  // sourceCardsChanged.
  Q_INVOKABLE QVariant sourceCard(const QString& path, const QString& subtitle) const;

  // The paths of every listed source, in list order ("全选" ticks them all).
  Q_INVOKABLE QStringList sourcePaths() const;
  // A source card's click: select it (which always scans) and show the ingest page.
  Q_INVOKABLE void clickSource(const QString& path);
  // A layout of the picker: the template, then (for the dated layouts) `dated`, each its own
  // assignment and save, also when the layout is already current.
  Q_INVOKABLE void chooseLayout(int index);
  // "自定义模板…": the workflow page, nothing else.
  Q_INVOKABLE void chooseCustomLayout();
  // An option toggle: stores the value (a save), then rescans for the two scope toggles. A
  // disabled toggle changes nothing.
  Q_INVOKABLE void setToggle(const QString& key, bool value);
  Q_INVOKABLE void removeTarget(const QString& path);
  Q_INVOKABLE void revealTarget(const QString& path);

  // The start button: nothing unless the model can start; else the selected source is queued
  // and, unless the completed card is being ejected, the queue is switched on and asked for
  // its next job.
  Q_INVOKABLE void start();
  // "加入队列": queues the selected source and shows the queue page; the queue's switch is
  // left as it is. Nothing while the button is disabled.
  Q_INVOKABLE void addToQueue();
  Q_INVOKABLE void showQueue();
  // "重试 / 继续": resumes the job offered now, if one still is.
  Q_INVOKABLE void retryJob();
  // The companion button: starts the companion; when it is missing or fails to start, the
  // alert to show: {kind: "launched" | "launchFailed" | "missing", error, message, informative,
  // buttons, downloadAddress}.
  Q_INVOKABLE QVariantMap openCompanion();

 signals:
  void headerChanged();
  void metricsChanged();
  void chipsChanged();
  void emptyStateChanged();
  void showsFileListChanged();
  void bannerIconChanged();
  void transferStatusChanged();
  void hasRetryableJobChanged();
  void startBarChanged();
  void settingsViewChanged();
  void destinationHintsChanged();
  void pathPreviewChanged();
  void sourceCardsChanged();

 private:
  void syncTargets();
  // Connects each of the model's signals to the presenter's signal.
  template <typename... ModelSignals>
  void follow(void (WorkbenchPresenter::*notify)(), ModelSignals... modelSignals) {
    (connect(model_.data(), modelSignals, this, notify), ...);
  }

  QPointer<StorrowModel> model_;
  TargetStatusModel* targets_;
  WorkbenchActions actions_;
  bool hasRetryableJob_ = false;
  std::vector<TargetItem> lastTargets_;  // the destinations the transfer status last saw
};

}  // namespace Quillmere
