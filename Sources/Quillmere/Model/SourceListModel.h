// The source list as the sidebar shows it: one row per SourceItem, with its name, subtitle and
// flags as roles. Main thread only; replaced as a whole by the model.
#pragma once

#include "Model/ItemListModel.h"
#include "Model/SourceItem.h"

namespace Quillmere {

class SourceListModel : public ItemListModel<SourceItem> {
  Q_OBJECT
 public:
  enum Role { PathRole = Qt::UserRole + 1, NameRole, SubtitleRole, RemovableRole, CapacityRole, FreeRole, IsCardRole };

  using ItemListModel::ItemListModel;

  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QHash<int, QByteArray> roleNames() const override;
};

}  // namespace Quillmere
