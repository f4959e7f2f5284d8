// Preview rows as the ingest page lists them: one row per PreviewFile with its path, relative
// path, category, size, date and icon symbol as roles. Main thread only; replaced as a whole.
#pragma once

#include <QAbstractListModel>

#include <vector>

#include "Model/PreviewFile.h"

namespace Quillmere {

class PreviewListModel : public QAbstractListModel {
  Q_OBJECT
 public:
  enum Role { PathRole = Qt::UserRole + 1, RelativeRole, CategoryRole, SizeRole, SizeTextRole, ModifiedRole, SymbolRole };

  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QHash<int, QByteArray> roleNames() const override;

  const std::vector<PreviewFile>& items() const { return items_; }
  // Resets the rows when the list differs; true when it did.
  bool setItems(std::vector<PreviewFile> items);

 private:
  std::vector<PreviewFile> items_;
};

}  // namespace Quillmere
