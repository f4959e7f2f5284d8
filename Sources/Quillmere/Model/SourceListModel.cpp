#include "Model/SourceListModel.h"

#include <QFile>

namespace Quillmere {

int SourceListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(items_.size());
}

QVariant SourceListModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const auto& item = items_[static_cast<std::size_t>(index.row())];
  switch (role) {
    case Qt::DisplayRole:
    case NameRole: return QString::fromStdString(item.name());
    case PathRole: return QFile::decodeName(item.url.c_str());
    case SubtitleRole: return QString::fromStdString(item.subtitle());
    case RemovableRole: return item.removable;
    case CapacityRole: return QVariant::fromValue<qint64>(item.capacity);
    case FreeRole: return QVariant::fromValue<qint64>(item.free);
    case IsCardRole: return item.isCard;
    default: return {};
  }
}

QHash<int, QByteArray> SourceListModel::roleNames() const {
  return {{PathRole, "path"},         {NameRole, "name"}, {SubtitleRole, "subtitle"}, {RemovableRole, "removable"},
          {CapacityRole, "capacity"}, {FreeRole, "free"}, {IsCardRole, "isCard"}};
}

bool SourceListModel::setItems(std::vector<SourceItem> items) {
  if (items == items_) return false;
  beginResetModel();
  items_ = std::move(items);
  endResetModel();
  return true;
}

}  // namespace Quillmere
