// The sources ticked for batch queueing: one set for the whole window, reached by the sidebar's
// tick boxes, "全选", "清空选择" and the batch button. It is never pruned when a source leaves
// the list: a ticked card that is unmounted stays counted. Main thread only.
#pragma once

#include <QObject>
#include <QStringList>

#include <set>
#include <string>
#include <vector>

namespace Quillmere {

class SourceSelectionState : public QObject {
  Q_OBJECT
  Q_PROPERTY(QStringList paths READ pathList NOTIFY pathsChanged)
  Q_PROPERTY(int count READ count NOTIFY pathsChanged)
  Q_PROPERTY(QString batchTitle READ batchTitle NOTIFY pathsChanged)
  Q_PROPERTY(bool batchEnabled READ batchEnabled NOTIFY pathsChanged)

 public:
  using QObject::QObject;

  // Paths in ascending byte order (the order the batch queues them in).
  const std::set<std::string>& paths() const { return paths_; }
  QStringList pathList() const;
  int count() const { return static_cast<int>(paths_.size()); }
  // "批量排队 · " and the number of ticked paths.
  QString batchTitle() const;
  bool batchEnabled() const { return !paths_.empty(); }

  Q_INVOKABLE bool isTicked(const QString& path) const;
  Q_INVOKABLE void toggle(const QString& path);
  // Replaces the set with exactly these paths.
  Q_INVOKABLE void selectAll(const QStringList& sourcePaths);
  Q_INVOKABLE void clear();
  // The batch action's list, in ascending byte order, and the set emptied. The caller queues
  // the list and shows the queue page.
  std::vector<std::string> takeBatch();
  Q_INVOKABLE QStringList takeBatchList();

 signals:
  void pathsChanged();

 private:
  void replace(std::set<std::string> paths);

  std::set<std::string> paths_;
};

}  // namespace Quillmere
