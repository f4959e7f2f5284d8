// The source list as the sidebar shows it: one row per SourceItem, with its name, subtitle and
// flags as roles. Main thread only; replaced as a whole by the model.
#pragma once

#include <QAbstractListModel>

#include <vector>

#include "Model/SourceItem.h"

namespace Quillmere {

class SourceListModel : public QAbstractListModel {
  Q_OBJECT
 public:
  enum Role { PathRole = Qt::UserRole + 1, NameRole, SubtitleRole, RemovableRole, CapacityRole, FreeRole, IsCardRole };

  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QHash<int, QByteArray> roleNames() const override;

  const std::vector<SourceItem>& items() const { return items_; }
  // Resets the rows when the list differs; true when it did.
  bool setItems(std::vector<SourceItem> items);

 private:
  std::vector<SourceItem> items_;
};

}  // namespace Quillmere
