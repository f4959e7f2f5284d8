// A list of plain rows (maps or gadgets) as a list model whose delegates outlive a change of
// their rows: a new list of the same length updates the rows in place, so a delegate keeps
// its item, its keyboard focus and its accessible object when only its values change; rows
// are added or removed at the end when the length changes. Each row is the role "modelData",
// so a delegate written for a plain list binds it unchanged. Main thread only.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <QVariantList>

namespace Quillmere {

class StableRows : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVariantList rows READ rows WRITE setRows NOTIFY rowsChanged)
  Q_PROPERTY(int count READ count NOTIFY rowsChanged)

 public:
  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  const QVariantList& rows() const { return rows_; }
  void setRows(const QVariantList& rows);
  int count() const { return static_cast<int>(rows_.size()); }

 signals:
  void rowsChanged();

 private:
  QVariantList rows_;
};

}  // namespace Quillmere
