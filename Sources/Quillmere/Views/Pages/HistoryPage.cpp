/*
 * Relays the model's history and busy signals to the row list, then tells QML when rows changed,
 * and passes the page's actions to the model. Each signal reaches the list first, so `empty` is
 * read again after the rows have followed. Entries are addressed by id, not by row.
 */
#include "Views/Pages/HistoryPage.h"

#include "Model/PathText.h"
#include "Views/Pages/PageTextMap.h"

namespace Quillmere {

HistoryPage::HistoryPage(StorrowModel& model, FolderOpener openFolder, QObject* parent)
    : QObject(parent), model_(model), openFolder_(std::move(openFolder)) {
  // Each signal must carry exactly the arguments its change method takes, as they are forwarded
  // unaltered; rowsChanged is emitted only if that method returns true.
  auto follow = [this](auto signal, auto change) {
    connect(&model_, signal, this, [this, change](auto... index) {
      if ((rows_.*change)(index...)) emit rowsChanged();
    });
  };
  follow(&StorrowModel::historyReplaced, &HistoryRowListModel::replaced);
  follow(&StorrowModel::historyEntryAdded, &HistoryRowListModel::entryAdded);
  follow(&StorrowModel::historyEntryChanged, &HistoryRowListModel::entryChanged);
  follow(&StorrowModel::busyChanged, &HistoryRowListModel::busyChanged);
}

QVariantMap HistoryPage::texts() { return pageTextMap(); }

void HistoryPage::exportItem(const QString& historyID, const QString& format) {
  if (format == QStringLiteral("json"))
    model_.exportHistory(historyID);
  else
    model_.exportReport(historyID, format);
}

void HistoryPage::openReportFolder(const QString& historyID) {
  auto wanted = historyID.toStdString();
  for (const auto& entry : model_.history()) {
    if (entry.id != wanted) continue;
    // Without a stored report or an opener nothing opens; the search still ends at this entry.
    if (auto report = model_.storedReportPath(entry); report && openFolder_)
      openFolder_(QUrl::fromLocalFile(qtPath(report->parent_path())));
    return;
  }
}

void HistoryPage::retry(const QString& historyID) {
  if (model_.busy()) return;
  model_.retry(historyID);
}

void HistoryPage::goToIngest() { model_.setPage(StorrowModel::WorkspacePage::Ingest); }

}  // namespace Quillmere
