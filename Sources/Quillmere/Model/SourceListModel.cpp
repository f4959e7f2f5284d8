#include "Model/SourceListModel.h"

#include <QFile>

namespace Quillmere {

QVariant SourceListModel::data(const QModelIndex& index, int role) const {
  const auto* row = itemAt(index);
  if (row == nullptr) return {};
  const auto& item = *row;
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

}  // namespace Quillmere
