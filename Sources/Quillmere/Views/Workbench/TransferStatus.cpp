/*
 * Derives the whole transfer block from one input snapshot, with no state between calls.
 * transferStatus first settles whether the ended job belongs to another source, since that decides
 * the phase text, the retry button and the failure hint. Fields a case does not set keep the
 * view's defaults, which mean hidden, disabled or empty. wholePercent supplies the stage and
 * overall percentages.
 */
#include "Views/Workbench/TransferStatus.h"

#include <algorithm>
#include <cmath>

#include "StorrowCore/Enumerations.h"
#include "Views/Workbench/WorkbenchTexts.h"

namespace Quillmere {

int wholePercent(double fraction) {
  if (!(fraction > 0)) return 0;  // NaN too
  if (fraction >= 1) return 100;
  // The small allowance keeps a fraction such as 0.29, stored as 0.28999..., at 29: it is far
  // below any real step of progress and never lifts 0.999 to 100.
  return std::clamp(static_cast<int>(std::trunc(fraction * 100 + 1e-9)), 0, 100);
}

TransferStatusView transferStatus(const TransferStatusInput& input) {
  using namespace WorkbenchTexts;
  TransferStatusView view;
  // Success is tested before busy here, whereas the status line further down tests busy first.
  view.statusSymbol = input.success ? QStringLiteral("checkmark.circle.fill")
                      : input.busy  ? QStringLiteral("arrow.down.right.circle")
                                    : QStringLiteral("circle.dashed");
  view.statusAccent = input.busy || input.success;
  view.phase = input.phase;
  // A running job's phase is the job's own; a finished one's verdict names its source.
  const bool foreign = !input.busy && !input.foreignJobSource.isEmpty();
  if (foreign)
    view.phase =
        QString::fromUtf8(lastJobOf) + input.foreignJobSource + QString::fromUtf8(jobOfSeparator) + input.phase;

  // Eject needs an idle runner and a finished card that is still among the listed sources; a card
  // already removed gets no button.
  if (!input.busy && input.completedCardPath) {
    const auto& card = *input.completedCardPath;
    view.showEject = std::find(input.sourcePaths.begin(), input.sourcePaths.end(), card) != input.sourcePaths.end();
  }
  view.ejectTitle = QString::fromUtf8(input.ejectingCard ? ejectingCard : ejectCard);
  view.ejectEnabled = view.showEject && !input.ejectingCard;
  view.showRetry = input.hasRetryableJob && !foreign;

  view.showJobControls = input.busy;
  // The pause button always names its symbol, so that a hidden button never draws an empty one.
  view.pauseSymbol = input.paused ? QStringLiteral("play.fill") : QStringLiteral("pause.fill");
  view.pauseHelp = QString::fromUtf8(input.paused ? resumeHelp : pauseHelp);
  if (input.busy) {
    view.speedText = QString::fromUtf8(speedLabel) + input.speed;
    // Once a stop has been asked for, the controls stay visible but disabled.
    view.jobControlsEnabled = !input.stopping;
  }

  const bool copy = input.transferStage == StorrowCore::CopyStage::copy;
  const bool verify = input.transferStage == StorrowCore::CopyStage::verify;
  view.stageCaption = QString::fromUtf8(copy ? stageCopy : verify ? stageVerify : stageOther);
  view.stagePercent = QString::number(wholePercent(input.stageProgress)) + QLatin1Char('%');
  // std::clamp would pass NaN through, so non-finite progress is set to 0 first.
  view.stageFraction = std::isfinite(input.stageProgress) ? std::clamp(input.stageProgress, 0.0, 1.0) : 0.0;

  if (input.busy) {
    view.statusText = input.currentFile;
  } else if (input.success) {
    // Tells the user the outcome once the job is over.
    view.statusText = QString::fromUtf8(reportSaved);
  } else if (input.phase == QString::fromUtf8(failedPhase) && !foreign) {
    view.statusText = QString::fromUtf8(failedHint);
  } else {
    view.statusText = QString::fromUtf8(readyHint);
  }
  if (input.busy) view.remainingText = QString::fromUtf8(remainingLabel) + input.eta;
  // Without planned files there is nothing to count against. With 3 of 12 files done and progress
  // 0.25, the text holds "3 / 12" and ends in "25%".
  if (input.plannedCount >= 1) {
    view.countsText = QString::fromUtf8(copy     ? countWordCopy
                                        : verify ? countWordVerify
                                                 : countWordOther) +
                      QLatin1Char(' ') + QString::number(input.completedCount) + QStringLiteral(" / ") +
                      QString::number(input.plannedCount) + QString::fromUtf8(countOverall) +
                      QString::number(wholePercent(input.progress)) + QLatin1Char('%');
  }
  view.showCompanion = input.success && !input.busy;
  return view;
}

}  // namespace Quillmere
