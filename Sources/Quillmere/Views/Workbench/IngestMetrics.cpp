/*
 * Builds the three tiles from scan totals and settings. Size and count wait for a completed scan,
 * while the verification tile depends on settings alone and has its value from the start.
 */
#include "Views/Workbench/IngestMetrics.h"

#include "Model/ByteCountText.h"
#include "Views/Workbench/WorkbenchTexts.h"

namespace Quillmere {

QString verificationValue(const SavedSettings& settings) {
  // Quick mode hides the stored verification without changing it, so the stored choice shows again
  // once the mode is no longer quick.
  if (settings.mode == WorkflowMode::quick) return QString::fromUtf8(WorkbenchTexts::verifyQuick);
  // The length is passed along with the pointer, so the conversion does not rely on a terminating
  // zero.
  return QString::fromUtf8(StorrowCore::rawValue(settings.verification).data(),
                           static_cast<qsizetype>(StorrowCore::rawValue(settings.verification).size()))
      .toUpper();
}

std::array<MetricTile, 3> ingestMetrics(bool scanCompleted, std::int64_t totalBytes, std::size_t fileCount,
                                        const SavedSettings& settings) {
  const auto pending = QString::fromUtf8(WorkbenchTexts::metricPending);
  const bool quick = settings.mode == WorkflowMode::quick;
  return {{
      {QString::fromUtf8(WorkbenchTexts::totalTitle),
       scanCompleted ? QString::fromStdString(byteCountText(totalBytes)) : pending,
       QString::fromUtf8(WorkbenchTexts::totalCaption)},
      {QString::fromUtf8(WorkbenchTexts::countTitle), scanCompleted ? QString::number(fileCount) : pending,
       QString::fromUtf8(settings.mediaOnly ? WorkbenchTexts::countCaptionMediaOnly
                                            : WorkbenchTexts::countCaptionWholeFolder)},
      {QString::fromUtf8(WorkbenchTexts::verifyTitle), verificationValue(settings),
       QString::fromUtf8(quick ? WorkbenchTexts::verifyCaptionQuick : WorkbenchTexts::verifyCaptionHashed)},
  }};
}

}  // namespace Quillmere
