// The source list as the sidebar shows it: one row per SourceItem, with its name, subtitle,
// icon symbol and flags as roles. The subtitle looks at the file system (is the source a single
// file?), so it is computed once when the list is replaced and data() only reads it back: a slow
// network folder can never stall drawing. Main thread only; replaced as a whole by the model.
#pragma once

#include <QString>

#include <vector>

#include "Model/ItemListModel.h"
#include "Model/SourceItem.h"

namespace Quillmere {

class SourceListModel : public ItemListModel<SourceItem> {
  Q_OBJECT
 public:
  enum Role {
    PathRole = Qt::UserRole + 1,
    NameRole,
    SubtitleRole,
    RemovableRole,
    CapacityRole,
    FreeRole,
    IsCardRole,
    SymbolRole,
  };

  using ItemListModel::ItemListModel;

  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QHash<int, QByteArray> roleNames() const override;

  // The subtitle of a row as computed at the last replacement; empty for an invalid row.
  QString subtitle(int row) const;

 protected:
  void itemsReplaced() override;

 private:
  std::vector<QString> subtitles_;
};

// The card's icon: "sdcard" for a card, "folder" for an added folder or file, else "externaldrive".
QString sourceSymbol(const SourceItem& item);

}  // namespace Quillmere
