// Preview rows as the ingest page lists them: one row per PreviewFile with its path, relative
// path, category, size, date and icon symbol as roles, and the number of files per category
// (counted once per replacement of the list, for the category chips). Main thread only;
// replaced as a whole.
#pragma once

#include <QVariantMap>

#include <map>
#include <string>

#include "Model/ItemListModel.h"
#include "Model/PreviewFile.h"

namespace Quillmere {

class PreviewListModel : public ItemListModel<PreviewFile> {
  Q_OBJECT
  Q_PROPERTY(QVariantMap categoryCounts READ categoryCountsVariant NOTIFY categoryCountsChanged)
 public:
  enum Role {
    PathRole = Qt::UserRole + 1,
    RelativeRole,
    CategoryRole,
    SizeRole,
    SizeTextRole,
    ModifiedRole,
    SymbolRole,
    NameRole,  // the last component of the file's path
  };

  using ItemListModel::ItemListModel;

  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QHash<int, QByteArray> roleNames() const override;

  // Category stored text -> number of rows of that category; categories without rows are absent.
  const std::map<std::string, int>& categoryCounts() const { return categoryCounts_; }
  QVariantMap categoryCountsVariant() const;

 signals:
  void categoryCountsChanged();

 protected:
  void itemsReplaced() override;

 private:
  std::map<std::string, int> categoryCounts_;
};

}  // namespace Quillmere
