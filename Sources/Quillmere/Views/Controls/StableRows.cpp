/*
 * Brings the held list to a newly assigned one by trimming the tail, updating differing rows in
 * place, then appending, so views get row changes and no model reset.
 */
#include "Views/Controls/StableRows.h"

namespace Quillmere {

namespace {
constexpr int rowRole = Qt::UserRole + 1;
}

int StableRows::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant StableRows::data(const QModelIndex& index, int role) const {
  if (role != rowRole || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
    return {};
  return rows_.at(index.row());
}

QHash<int, QByteArray> StableRows::roleNames() const { return {{rowRole, "modelData"}}; }

void StableRows::setRows(const QVariantList& rows) {
  const qsizetype kept = std::min(rows.size(), rows_.size());
  // Runs only for a real shrink: with equal lengths the last row would lie before the first, a
  // range beginRemoveRows does not accept.
  if (rows.size() < rows_.size()) {
    beginRemoveRows({}, static_cast<int>(kept), static_cast<int>(rows_.size() - 1));
    rows_.resize(kept);
    endRemoveRows();
  }
  qsizetype firstChanged = -1;
  qsizetype lastChanged = -1;
  for (qsizetype row = 0; row < kept; ++row) {
    if (rows_.at(row) == rows.at(row)) continue;
    rows_[row] = rows.at(row);
    if (firstChanged < 0) firstChanged = row;
    lastChanged = row;
  }
  // One span covers every change: if rows 1 and 4 differ, rows 1 to 4 are announced, with the
  // unchanged ones between.
  if (firstChanged >= 0)
    emit dataChanged(index(static_cast<int>(firstChanged)), index(static_cast<int>(lastChanged)), {rowRole});
  if (rows.size() > kept) {
    beginInsertRows({}, static_cast<int>(kept), static_cast<int>(rows.size() - 1));
    for (qsizetype row = kept; row < rows.size(); ++row) rows_.append(rows.at(row));
    endInsertRows();
  }
  emit rowsChanged();
}

}  // namespace Quillmere
