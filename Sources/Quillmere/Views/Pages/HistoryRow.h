// What one history row shows, derived from its entry and whether a job runs: the outcome icon
// and colours, the summary "已记录 c 个源文件 · bytes · t 个目标", the export menu's items,
// whether its "打开全部报告所在目录" can open a folder and whether "载入重试" is enabled. Colours are theme role names
// ("accent", "muted", "orange"). Pure; any thread.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <vector>

#include "Model/GadgetMap.h"
#include "Model/HistoryEntry.h"
#include "Views/Pages/SkeletonDateFormatter.h"

namespace Quillmere {

// One item of the export menu: its label and the format it exports ("json" through the JSON
// report export, the others through the report export).
struct HistoryExportItem {
  Q_GADGET
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(QString format MEMBER format)

 public:
  QString label;
  QString format;

  friend bool operator==(const HistoryExportItem&, const HistoryExportItem&) = default;
};

struct HistoryRowView {
  Q_GADGET
  Q_PROPERTY(QString id MEMBER id)
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(QString iconName MEMBER iconName)
  Q_PROPERTY(QString iconColor MEMBER iconColor)
  Q_PROPERTY(QString status MEMBER status)
  Q_PROPERTY(QString statusColor MEMBER statusColor)
  Q_PROPERTY(QString dateText MEMBER dateText)
  Q_PROPERTY(QString source MEMBER source)
  Q_PROPERTY(QString detail MEMBER detail)
  Q_PROPERTY(QString summary MEMBER summary)
  Q_PROPERTY(QVariantList exports READ exportMaps)
  Q_PROPERTY(bool reportFolderEnabled MEMBER reportFolderEnabled)
  Q_PROPERTY(bool retryEnabled MEMBER retryEnabled)
  Q_PROPERTY(QStringList destinations MEMBER destinations)

 public:
  QString id;
  QString title;
  QString iconName;
  QString iconColor;
  QString status;
  QString statusColor;
  QString dateText;  // "yMMMdjmm" in the user's locale
  QString source;
  QString detail;
  QString summary;
  // Empty for an entry without a report: the menu is not shown.
  std::vector<HistoryExportItem> exports;  // as the "exports" role: a list of {label, format}
  // "打开全部报告所在目录" is offered disabled unless the entry's report is one the model keeps:
  // a report path outside the state folder's reports is never opened, and a click on it would
  // do nothing.
  bool reportFolderEnabled = false;
  bool retryEnabled = false;
  QStringList destinations;

  QVariantList exportMaps() const { return gadgetMaps(exports); }

  friend bool operator==(const HistoryRowView&, const HistoryRowView&) = default;
};

// busy: a job is running or waiting for media. reportStored: the entry's report path names a
// report the model keeps (StorrowModel::storedReportPath), whose folder the row can open. The
// date is shown in `dates`; without it, in the user's locale and the system's time zone as they
// are now.
HistoryRowView presentHistoryRow(const HistoryEntry& entry, bool busy, bool reportStored,
                                 const SkeletonDateFormatter::DateContext& dates);
HistoryRowView presentHistoryRow(const HistoryEntry& entry, bool busy, bool reportStored);

// "已记录 " + count + " 个源文件 · " + byte text + " · " + number of targets + " 个目标".
QString historySummary(const HistoryEntry& entry);

// The six export items in menu order; none when the entry has no report path.
std::vector<HistoryExportItem> historyExportItems(const HistoryEntry& entry);

}  // namespace Quillmere
