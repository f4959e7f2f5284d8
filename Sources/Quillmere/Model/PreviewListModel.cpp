/*
 * Answers a view's role queries from the preview rows and keeps a tally per category beside them.
 * data() works out each value on request, whereas the tally is taken in itemsReplaced() and
 * cached, so reading the property only converts a finished map.
 */
#include "Model/PreviewListModel.h"

#include <QDateTime>
#include <QFile>

#include "Model/ByteCountText.h"
#include "Model/CategoryCounts.h"

namespace Quillmere {

QVariant PreviewListModel::data(const QModelIndex& index, int role) const {
  const auto* row = itemAt(index);
  if (row == nullptr) return {};
  const auto& item = *row;
  switch (role) {
    case Qt::DisplayRole:
    case RelativeRole: return QString::fromStdString(item.relative);
    case PathRole: return QFile::decodeName(item.url.c_str());
    case CategoryRole: return QString::fromStdString(item.category);
    case SizeRole: return QVariant::fromValue<qint64>(item.size);
    case SizeTextRole: return QString::fromStdString(byteCountText(item.size));
    case ModifiedRole: {
      // The cast drops anything finer than a millisecond.
      auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(item.modified.time_since_epoch()).count();
      return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
    }
    case SymbolRole: return QString::fromStdString(item.symbol());
    case NameRole: return QFile::decodeName(std::filesystem::path(item.url).filename().c_str());
    default: return {};
  }
}

QVariantMap PreviewListModel::categoryCountsVariant() const {
  QVariantMap map;
  for (const auto& [category, count] : categoryCounts_) map.insert(QString::fromStdString(category), count);
  return map;
}

void PreviewListModel::itemsReplaced() {
  auto counts = Quillmere::categoryCounts(items());
  // New rows with the same tally, say 3 photos swapped for 3 others, emit nothing, so bindings to
  // the property are not evaluated again.
  if (counts == categoryCounts_) return;
  // Stored before the signal, because a slot that reads the property at once must see the new
  // tally.
  categoryCounts_ = std::move(counts);
  emit categoryCountsChanged();
}

QHash<int, QByteArray> PreviewListModel::roleNames() const {
  return {{PathRole, "path"},         {RelativeRole, "relative"}, {CategoryRole, "category"}, {SizeRole, "size"},
          {SizeTextRole, "sizeText"}, {ModifiedRole, "modified"}, {SymbolRole, "symbol"},     {NameRole, "name"}};
}

}  // namespace Quillmere
