// Preview rows as the ingest page lists them: one row per PreviewFile with its path, relative
// path, category, size, date and icon symbol as roles. Main thread only; replaced as a whole.
#pragma once

#include "Model/ItemListModel.h"
#include "Model/PreviewFile.h"

namespace Quillmere {

class PreviewListModel : public ItemListModel<PreviewFile> {
  Q_OBJECT
 public:
  enum Role { PathRole = Qt::UserRole + 1, RelativeRole, CategoryRole, SizeRole, SizeTextRole, ModifiedRole, SymbolRole };

  using ItemListModel::ItemListModel;

  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QHash<int, QByteArray> roleNames() const override;
};

}  // namespace Quillmere
