/*
 * Chooses the texts, symbols and button state for the empty panel and the banner from a few flags.
 */
#include "Views/Workbench/IngestEmptyState.h"

#include "Views/Workbench/WorkbenchTexts.h"

namespace Quillmere {

EmptyStateView ingestEmptyState(bool scanning, bool scanCompleted, bool busy) {
  EmptyStateView view;
  // Scanning wins over the other two flags, and the early return leaves the button hidden and
  // disabled by default.
  if (scanning) {
    view.symbol = QStringLiteral("doc.text.magnifyingglass");
    view.title = QString::fromUtf8(WorkbenchTexts::emptyScanningTitle);
    view.subtitle = QString::fromUtf8(WorkbenchTexts::emptyScanningSubtitle);
    return view;
  }
  view.symbol = QStringLiteral("sdcard");
  view.title = QString::fromUtf8(scanCompleted ? WorkbenchTexts::emptyNothingTitle : WorkbenchTexts::emptyStartTitle);
  view.subtitle =
      QString::fromUtf8(scanCompleted ? WorkbenchTexts::emptyNothingSubtitle : WorkbenchTexts::emptyStartSubtitle);
  view.showButton = true;
  // While busy the button stays visible but cannot be pressed, so the panel keeps its shape.
  view.buttonEnabled = !busy;
  view.buttonTitle = QString::fromUtf8(WorkbenchTexts::emptyButton);
  return view;
}

BannerIcon bannerIcon(bool success) {
  return success ? BannerIcon{QStringLiteral("checkmark.circle"), true}
                 : BannerIcon{QStringLiteral("info.circle"), false};
}

}  // namespace Quillmere
