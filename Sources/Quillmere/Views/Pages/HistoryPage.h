// The history page's presenter: the rows of StorrowModel.history as a list model that follows
// the model's changes one entry at a time (HistoryRowListModel), and the page's actions (the
// export menu, opening the report folder, "载入重试"). Folders open through the opener it is
// given (the desktop's file manager in the program). Main thread only.
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>

#include "Model/StorrowModel.h"
#include "Views/Pages/HistoryRowListModel.h"

namespace Quillmere {

class HistoryPage : public QObject {
  Q_OBJECT
  // Roles: the fields of HistoryRowView (exports: a list of {label, format}; empty: no menu).
  Q_PROPERTY(QAbstractListModel* rows READ rowsModel CONSTANT)
  // The page's fixed texts by key.
  Q_PROPERTY(QVariantMap texts READ texts CONSTANT)
  Q_PROPERTY(bool empty READ empty NOTIFY rowsChanged)

 public:
  using FolderOpener = std::function<void(const QUrl& folder)>;

  HistoryPage(StorrowModel& model, FolderOpener openFolder, QObject* parent = nullptr);

  HistoryRowListModel* rows() { return &rows_; }
  QAbstractListModel* rowsModel() { return &rows_; }
  bool empty() const { return model_.history().empty(); }
  static QVariantMap texts();

  // One item of the export menu: format "json" exports report.json (exportHistory), every
  // other format one file of the report folder (exportReport).
  Q_INVOKABLE void exportItem(const QString& historyID, const QString& format);
  // "打开全部报告所在目录": the folder that holds the entry's report.json; nothing when the
  // entry has no report path.
  Q_INVOKABLE void openReportFolder(const QString& historyID);
  // "载入重试"; refused while a job runs, as the button is disabled then.
  Q_INVOKABLE void retry(const QString& historyID);
  // The empty page's "前往导入工作台".
  Q_INVOKABLE void goToIngest();

 signals:
  void rowsChanged();

 private:
  StorrowModel& model_;
  FolderOpener openFolder_;
  HistoryRowListModel rows_{model_};
};

}  // namespace Quillmere
