/*
 * Builds a history row's display values from an entry plus facts the caller supplies: busy,
 * whether the report is stored, and the date context. The export items are made first and then
 * decide, with the stored flag, whether the folder action is enabled. Nothing is kept between
 * calls, so a changed entry needs a new row.
 */
#include "Views/Pages/HistoryRow.h"

#include "Model/ByteCountText.h"
#include "Model/ModelTexts.h"
#include "Runner/RunnerTexts.h"
#include "Views/Pages/PageTexts.h"
#include "Views/Pages/RowPaths.h"

namespace Quillmere {

QString historySummary(const HistoryEntry& entry) {
  return QString::fromUtf8(PageTexts::summaryRecorded) + QString::number(entry.count) +
         QString::fromUtf8(PageTexts::summaryFiles) + QString::fromStdString(byteCountText(entry.bytes)) +
         QString::fromUtf8(PageTexts::summaryDot) + QString::number(entry.targets.size()) +
         QString::fromUtf8(PageTexts::summaryTargets);
}

// The format strings come back through HistoryPage::exportItem, which picks the JSON export by an
// exact match on "json".
std::vector<HistoryExportItem> historyExportItems(const HistoryEntry& entry) {
  if (!entry.reportPath) return {};
  auto item = [](const char* label, const char* format) {
    return HistoryExportItem{QString::fromUtf8(label), QString::fromUtf8(format)};
  };
  return {item(PageTexts::exportJson, "json"), item(PageTexts::exportPdf, "pdf"),
          item(PageTexts::exportTxt, "txt"),   item(PageTexts::exportChecksums, "checksums"),
          item(PageTexts::exportMhl, "mhl"),   item(PageTexts::exportLog, "log")};
}

HistoryRowView presentHistoryRow(const HistoryEntry& entry, bool busy, bool reportStored,
                                 const SkeletonDateFormatter::DateContext& dates) {
  const bool completed = entry.status == RunnerTexts::statusCompleted;
  HistoryRowView row;
  row.id = QString::fromStdString(entry.id);
  row.title = pathTitle(entry.source);
  // Any status other than completed or running, an unknown one included, gets the exclamation
  // mark; a running row pairs its arrows with orange and a muted status.
  if (completed)
    row.iconName = QStringLiteral("checkmark.circle.fill");
  else if (entry.status == ModelTexts::statusRunning)
    row.iconName = QStringLiteral("arrow.triangle.2.circlepath");
  else
    row.iconName = QStringLiteral("exclamationmark.circle");
  row.iconColor = completed ? QStringLiteral("accent") : QStringLiteral("orange");
  row.status = QString::fromStdString(entry.status);
  row.statusColor = completed ? QStringLiteral("accent") : QStringLiteral("muted");
  row.dateText = SkeletonDateFormatter::format(entry.date, "yMMMdjmm", dates);
  row.source = QString::fromStdString(entry.source);
  row.detail = QString::fromStdString(entry.detail);
  row.summary = historySummary(entry);
  row.exports = historyExportItems(entry);
  // The export list is non-empty exactly when the entry has a report path, so it stands in for
  // that test here.
  row.reportFolderEnabled = reportStored && !row.exports.empty();
  row.retryEnabled = !busy;
  row.destinations = destinationLines(entry.targets, entry.namespace_);
  return row;
}

// Reads the locale and zone on each call; the list model passes its own context instead, so its
// rows share one reading.
HistoryRowView presentHistoryRow(const HistoryEntry& entry, bool busy, bool reportStored) {
  return presentHistoryRow(entry, busy, reportStored, SkeletonDateFormatter::currentDateContext());
}

}  // namespace Quillmere
