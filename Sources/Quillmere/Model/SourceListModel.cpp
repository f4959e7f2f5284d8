/*
 * Answers the view's role queries for the source list. Subtitles live in a vector parallel to the
 * rows, filled by itemsReplaced() and read by data() and subtitle(); the other values are derived
 * from the row on request.
 */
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
    // Indexed without a check of its own: itemAt() has vouched for the row, and itemsReplaced()
    // stores one subtitle per item.
    case SubtitleRole: return subtitles_[static_cast<std::size_t>(index.row())];
    case RemovableRole: return item.removable;
    case CapacityRole: return QVariant::fromValue<qint64>(item.capacity);
    case FreeRole: return QVariant::fromValue<qint64>(item.free);
    case IsCardRole: return item.isCard;
    case SymbolRole: return sourceSymbol(item);
    default: return {};
  }
}

QHash<int, QByteArray> SourceListModel::roleNames() const {
  return {{PathRole, "path"},         {NameRole, "name"}, {SubtitleRole, "subtitle"}, {RemovableRole, "removable"},
          {CapacityRole, "capacity"}, {FreeRole, "free"}, {IsCardRole, "isCard"},     {SymbolRole, "symbol"}};
}

QString SourceListModel::subtitle(int row) const {
  if (row < 0 || static_cast<std::size_t>(row) >= subtitles_.size()) return {};
  return subtitles_[static_cast<std::size_t>(row)];
}

void SourceListModel::itemsReplaced() {
  subtitles_.clear();
  subtitles_.reserve(items().size());
  // Must follow the order of the items, because the row number is the only link between the two
  // lists.
  for (const auto& item : items()) subtitles_.push_back(QString::fromStdString(item.subtitle()));
}

QString sourceSymbol(const SourceItem& item) {
  // The card test comes first, so an item that is both card and removable gets "sdcard".
  if (item.isCard) return QStringLiteral("sdcard");
  if (!item.removable) return QStringLiteral("folder");
  return QStringLiteral("externaldrive");
}

}  // namespace Quillmere
