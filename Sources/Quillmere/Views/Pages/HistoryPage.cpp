#include "Views/Pages/HistoryPage.h"

#include "Model/PathText.h"
#include "Views/Pages/PageTextMap.h"

namespace Quillmere {

HistoryPage::HistoryPage(StorrowModel& model, FolderOpener openFolder, QObject* parent)
    : QObject(parent), model_(model), openFolder_(std::move(openFolder)) {
  connect(&model_, &StorrowModel::historyChanged, this, &HistoryPage::refresh);
  connect(&model_, &StorrowModel::busyChanged, this, &HistoryPage::refresh);
  refresh();
}

void HistoryPage::refresh() {
  std::vector<HistoryRowView> rows;
  for (const auto& entry : model_.history()) rows.push_back(presentHistoryRow(entry, model_.busy()));
  if (rows_.setItems(std::move(rows))) emit rowsChanged();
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
