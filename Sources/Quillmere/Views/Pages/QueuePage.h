// The queue page's presenter: the rows of StorrowModel.queue as a list model, the header
// buttons' enabled states, the live block of the active job and the page's actions. It follows
// the model: rows are recomputed when the queue, the history, busy or pause change. Main
// thread only.
#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

#include "Model/GadgetListModel.h"
#include "Model/StorrowModel.h"
#include "Views/Pages/PageActions.h"
#include "Views/Pages/QueueRow.h"

namespace Quillmere {

using QueueRowListModel = GadgetListModel<QueueRowView>;

class QueuePage : public QObject {
  Q_OBJECT
  // Roles: the fields of QueueRowView.
  Q_PROPERTY(QAbstractListModel* rows READ rowsModel CONSTANT)
  // The page's fixed texts by key.
  Q_PROPERTY(QVariantMap texts READ texts CONSTANT)
  Q_PROPERTY(bool empty READ empty NOTIFY rowsChanged)
  Q_PROPERTY(bool runEnabled READ runEnabled NOTIFY rowsChanged)
  Q_PROPERTY(bool stopAllEnabled READ stopAllEnabled NOTIFY rowsChanged)
  // The live block, shown only on the row whose liveShown is true.
  Q_PROPERTY(QString stageLabel READ stageLabelText NOTIFY liveChanged)
  Q_PROPERTY(double stageProgress READ stageProgress NOTIFY liveChanged)
  Q_PROPERTY(QString percentText READ percentText NOTIFY liveChanged)
  Q_PROPERTY(QString currentFile READ currentFile NOTIFY liveChanged)
  Q_PROPERTY(QString speedText READ speedText NOTIFY liveChanged)
  Q_PROPERTY(QString etaText READ etaText NOTIFY liveChanged)

 public:
  QueuePage(StorrowModel& model, QueueActions actions, QObject* parent = nullptr);

  QueueRowListModel* rows() { return &rows_; }
  QAbstractListModel* rowsModel() { return &rows_; }
  bool empty() const { return model_.queue().empty(); }
  static QVariantMap texts();
  bool runEnabled() const;
  bool stopAllEnabled() const;

  QString stageLabelText() const;
  double stageProgress() const;
  QString percentText() const;
  QString currentFile() const;
  QString speedText() const;
  QString etaText() const;

  // "运行队列": nothing while a card is being ejected; otherwise switches the queue on and
  // starts the next queued job.
  Q_INVOKABLE void runQueue();
  Q_INVOKABLE void stopAll();
  Q_INVOKABLE void togglePause();
  Q_INVOKABLE void retry(const QString& id);
  Q_INVOKABLE void cancel(const QString& id);
  Q_INVOKABLE void remove(const QString& id);
  // The banner's close button: clears the message line for every page.
  Q_INVOKABLE void dismissMessage();
  // The empty page's "选择文件或文件夹…".
  Q_INVOKABLE void chooseSource();

  // Recomputes the rows; the model's signals call it, and so may whoever changes the active
  // job without another signal.
  void refresh();

 signals:
  void rowsChanged();
  void liveChanged();

 private:
  StorrowModel& model_;
  QueueActions actions_;
  QueueRowListModel rows_;
};

}  // namespace Quillmere
