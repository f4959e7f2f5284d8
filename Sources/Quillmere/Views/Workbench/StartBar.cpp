/*
 * Turns one snapshot of scan, job and queue values into the texts, symbol and enabled flags of the
 * bar. startBar fills the view field by field and asks pendingBytes for the amount still to be
 * written. Nothing is kept between calls, so the caller must call again when an input changes.
 */
#include "Views/Workbench/StartBar.h"

#include <limits>

#include "Model/ByteCountText.h"
#include "Views/Workbench/WorkbenchTexts.h"

namespace Quillmere {
namespace {

// The bytes a start would write: the scan's total once per destination, held at the largest
// 64-bit count rather than wrapping.
std::int64_t pendingBytes(std::int64_t total, std::size_t targets) {
  if (total <= 0 || targets == 0) return 0;
  const auto limit = std::numeric_limits<std::int64_t>::max();
  // Comparing with limit / targets avoids forming a product that could overflow; the zero check
  // above keeps the division defined.
  if (static_cast<std::uint64_t>(total) > static_cast<std::uint64_t>(limit) / targets) return limit;
  return total * static_cast<std::int64_t>(targets);
}

}  // namespace

StartBarView startBar(const StartBarInput& input) {
  using namespace WorkbenchTexts;
  StartBarView view;
  view.targetsText = QString::number(input.targetCount) + QString::fromUtf8(targetsSuffix);
  // A total counts once the scan is complete: 10 bytes to 2 targets give 20.
  view.pendingText = input.scanCompleted
                         ? QString::fromStdString(byteCountText(pendingBytes(input.totalBytes, input.targetCount))) +
                               QString::fromUtf8(pendingSuffix)
                         : QString::fromUtf8(waitingForSource);
  bool copied = false;
  if (!input.selectedSource.isEmpty() && input.cardCopyMatches != nullptr)
    copied = input.cardCopyMatches->count(input.selectedSource.toStdString()) != 0;
  // Busy outranks an earlier copy of the card.
  view.startTitle = QString::fromUtf8(input.busy ? startBusy : copied ? startAgain : startCopy);
  view.startSymbol = input.busy ? QStringLiteral("arrow.triangle.2.circlepath") : QStringLiteral("arrow.down.to.line");
  view.startEnabled = input.canStart;
  view.startOpacity = input.canStart ? 1.0 : 0.4;
  // Independent of busy and canStart, so a source can be queued during a job.
  view.addToQueueEnabled = input.sourceListed && input.targetCount > 0;
  view.queueLinkText =
      QString::fromUtf8(viewQueuePrefix) + QString::number(input.queueCount) + QString::fromUtf8(viewQueueSuffix);
  return view;
}

}  // namespace Quillmere
