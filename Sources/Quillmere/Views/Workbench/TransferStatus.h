// The transfer-status block at the foot of the ingest page: the status icon and colour, which
// of eject, retry, speed, pause or continue, and stop show and are enabled, the stage caption
// and percentages, the status line and the companion offer. Computed from the job runner's
// published values. Pure; any thread.
#pragma once

#include <QMetaType>
#include <QString>

#include <optional>
#include <string>
#include <vector>

#include "StorrowCore/Enumerations.h"

namespace Quillmere {

struct TransferStatusInput {
  bool busy = false;
  bool paused = false;
  bool stopping = false;
  bool success = false;
  QString phase;
  QString speed;
  QString eta;
  QString currentFile;
  StorrowCore::CopyStage transferStage = StorrowCore::CopyStage::copy;
  double stageProgress = 0;
  double progress = 0;
  int completedCount = 0;
  int plannedCount = 0;
  std::optional<std::string> completedCardPath;  // the path of the offered card's volume
  std::vector<std::string> sourcePaths;          // the paths of the listed sources
  bool ejectingCard = false;
  bool hasRetryableJob = false;
  // The name of the current or last job's source when that job is not the selected source's
  // with the current destinations; empty otherwise. Once the job has ended, the phase then
  // names the job's source, so that no verdict reads as the selected card's, and the page
  // offers no retry of that job (the queue page still does).
  QString foreignJobSource;
};

struct TransferStatusView {
  Q_GADGET
  Q_PROPERTY(QString statusSymbol MEMBER statusSymbol)
  Q_PROPERTY(bool statusAccent MEMBER statusAccent)
  Q_PROPERTY(QString phase MEMBER phase)
  Q_PROPERTY(bool showEject MEMBER showEject)
  Q_PROPERTY(QString ejectTitle MEMBER ejectTitle)
  Q_PROPERTY(bool ejectEnabled MEMBER ejectEnabled)
  Q_PROPERTY(bool showRetry MEMBER showRetry)
  Q_PROPERTY(bool showJobControls MEMBER showJobControls)
  Q_PROPERTY(QString speedText MEMBER speedText)
  Q_PROPERTY(QString pauseSymbol MEMBER pauseSymbol)
  Q_PROPERTY(QString pauseHelp MEMBER pauseHelp)
  Q_PROPERTY(bool jobControlsEnabled MEMBER jobControlsEnabled)
  Q_PROPERTY(QString stageCaption MEMBER stageCaption)
  Q_PROPERTY(QString stagePercent MEMBER stagePercent)
  Q_PROPERTY(double stageFraction MEMBER stageFraction)
  Q_PROPERTY(QString statusText MEMBER statusText)
  Q_PROPERTY(QString remainingText MEMBER remainingText)
  Q_PROPERTY(QString countsText MEMBER countsText)
  Q_PROPERTY(bool showCompanion MEMBER showCompanion)

 public:
  QString statusSymbol;       // "checkmark.circle.fill", "arrow.down.right.circle" or "circle.dashed"
  bool statusAccent = false;  // the accent colour; otherwise muted
  QString phase;              // prefixed with the job's source when that is not the selected one
  bool showEject = false;
  QString ejectTitle;  // "推出卡" or "正在推出…"
  bool ejectEnabled = false;
  bool showRetry = false;
  bool showJobControls = false;  // speed, pause or continue, stop
  QString speedText;             // "实时速度  " and the speed
  QString pauseSymbol;           // "play.fill" while paused, else "pause.fill"
  QString pauseHelp;
  bool jobControlsEnabled = false;
  QString stageCaption;
  QString stagePercent;  // "99%"
  double stageFraction = 0;
  QString statusText;
  QString remainingText;  // empty: not shown
  QString countsText;     // empty: not shown
  bool showCompanion = false;

  friend bool operator==(const TransferStatusView&, const TransferStatusView&) = default;
};

// The whole percent of a fraction, truncated: 0.999 gives 99, 1.0 gives 100. Values outside
// 0...1 and non-finite values are held to that range (NaN counts as 0).
int wholePercent(double fraction);

TransferStatusView transferStatus(const TransferStatusInput& input);

}  // namespace Quillmere

Q_DECLARE_METATYPE(Quillmere::TransferStatusView)
