// What one queue row shows, derived from its job, the history and the active job: the status
// icon, label and their colours (a "警告：" detail overrides the status), which of pause,
// retry, delete and cancel it offers, the label chips with their fallbacks and whether it
// carries the live block. Colours are theme role names ("accent", "muted", "orange"); icons
// are symbol names that the icon set maps. Pure; any thread.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

#include "Model/HistoryEntry.h"
#include "Model/QueueJob.h"
#include "StorrowCore/Enumerations.h"

namespace Quillmere {

struct QueueRowView {
  Q_GADGET
  Q_PROPERTY(QString id MEMBER id)
  Q_PROPERTY(QString historyID MEMBER historyID)
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(QString iconName MEMBER iconName)
  Q_PROPERTY(QString iconColor MEMBER iconColor)
  Q_PROPERTY(QString statusLabel MEMBER statusLabel)
  Q_PROPERTY(QString statusColor MEMBER statusColor)
  Q_PROPERTY(QString createdText MEMBER createdText)
  Q_PROPERTY(bool pauseShown MEMBER pauseShown)
  Q_PROPERTY(QString pauseTitle MEMBER pauseTitle)
  Q_PROPERTY(bool retryShown MEMBER retryShown)
  Q_PROPERTY(bool deleteEnabled MEMBER deleteEnabled)
  Q_PROPERTY(QString deleteHelp MEMBER deleteHelp)
  Q_PROPERTY(bool cancelShown MEMBER cancelShown)
  Q_PROPERTY(QString project MEMBER project)
  Q_PROPERTY(QString camera MEMBER camera)
  Q_PROPERTY(QString card MEMBER card)
  Q_PROPERTY(QString verify MEMBER verify)
  Q_PROPERTY(QString source MEMBER source)
  Q_PROPERTY(QStringList destinations MEMBER destinations)
  Q_PROPERTY(QString detail MEMBER detail)
  Q_PROPERTY(bool liveShown MEMBER liveShown)

 public:
  QString id;
  QString historyID;
  QString title;
  QString iconName;
  QString iconColor;
  QString statusLabel;
  QString statusColor;
  QString createdText;  // "MMMdjmm" in the user's locale
  bool pauseShown = false;
  QString pauseTitle;  // "暂停" while running, "继续" while paused
  bool retryShown = false;
  bool deleteEnabled = false;
  QString deleteHelp;
  bool cancelShown = false;
  QString project;  // the chips' values, fallbacks applied
  QString camera;
  QString card;
  QString verify;  // the verification mode in capitals
  QString source;
  QStringList destinations;
  QString detail;
  bool liveShown = false;

  friend bool operator==(const QueueRowView&, const QueueRowView&) = default;
};

// activeJobID: the history identifier of the job being run or awaited; empty when none.
QueueRowView presentQueueRow(const QueueJob& job, const std::vector<HistoryEntry>& history,
                             const std::string& activeJobID);

// The status label of a job without a warning.
QString queueStatusLabel(QueueJob::Status status);

// The live block of the active job: "拷贝阶段" exactly in the copy stage, else
// "校验阶段"; the stage fraction as a whole percentage, cut rather than rounded.
QString stageLabel(StorrowCore::CopyStage transferStage);
QString stagePercentText(double stageProgress);

// The queue header: "运行队列" needs no busy job and a queued one; "停止全部" needs a busy
// job or one that is queued, waiting for media or paused.
bool canRunQueue(bool busy, const std::vector<QueueJob>& queue);
bool canStopAll(bool busy, const std::vector<QueueJob>& queue);

}  // namespace Quillmere
