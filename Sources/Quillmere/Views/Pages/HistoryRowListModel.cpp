/*
 * Caches presented rows over the model's history and turns each reported change into a list
 * signal. data() goes through row(), which makes a missing row with present() and keeps it. The
 * change methods run after the model has changed and compare its length with count_, falling back
 * to a full reset on a mismatch. made_ has one slot per row, and madeCount_ counts the filled
 * ones.
 */
#include "Views/Pages/HistoryRowListModel.h"

#include "Model/GadgetMap.h"

namespace Quillmere {
namespace {

// Enough for every row a window shows, and a bound on what scrolling through a long history
// keeps: when it is reached, the made rows are dropped and made again as they are asked for.
constexpr std::size_t madeRowLimit = 256;

const QHash<int, QByteArray>& historyRoleNames() {
  static const QHash<int, QByteArray> names = gadgetRoleNames<HistoryRowView>();
  return names;
}

int historyRole(const char* name) { return historyRoleNames().key(name, -1); }

}  // namespace

HistoryRowListModel::HistoryRowListModel(const StorrowModel& model, QObject* parent)
    : QAbstractListModel(parent), model_(model) {
  count_ = static_cast<int>(model_.history().size());
  made_.resize(model_.history().size());
  dates_ = SkeletonDateFormatter::currentDateContext();
}

int HistoryRowListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count_; }

QHash<int, QByteArray> HistoryRowListModel::roleNames() const { return historyRoleNames(); }

QVariant HistoryRowListModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  return gadgetRole(row(index.row()), role);
}

QVariant HistoryRowListModel::value(int row, const QByteArray& name) const {
  return data(index(row), historyRoleNames().key(name, -1));
}

std::size_t HistoryRowListModel::madeRowCount() const { return madeCount_; }

// The returned reference lasts only until rows are dropped, so use it before asking for another
// row: with 256 made, a request for an unmade one clears them all and leaves madeCount_ at 1.
const HistoryRowView& HistoryRowListModel::row(int index) const {
  auto& made = made_[static_cast<std::size_t>(index)];
  if (!made) {
    if (madeCount_ >= madeRowLimit) {
      for (auto& each : made_) each.reset();
      madeCount_ = 0;
    }
    made = std::make_unique<HistoryRowView>(present(index));
    ++madeCount_;
  }
  return *made;
}

HistoryRowView HistoryRowListModel::present(int index) const {
  const auto& entry = model_.history()[static_cast<std::size_t>(index)];
  return presentHistoryRow(entry, model_.busy(), model_.storedReportPath(entry).has_value(), dates_);
}

bool HistoryRowListModel::replaced() {
  beginResetModel();
  count_ = static_cast<int>(model_.history().size());
  made_.clear();
  made_.resize(model_.history().size());
  madeCount_ = 0;
  dates_ = SkeletonDateFormatter::currentDateContext();
  endResetModel();
  return true;
}

bool HistoryRowListModel::entryAdded() {
  // The model already holds the new entry: with 3 rows known, 4 entries fit and 5 cause a reset.
  if (model_.history().size() != static_cast<std::size_t>(count_) + 1) return replaced();
  followDateContext();
  beginInsertRows(QModelIndex(), 0, 0);
  // An empty slot at the front shifts the made rows down with their entries; madeCount_ stays, as
  // nothing was made.
  made_.insert(made_.begin(), nullptr);
  ++count_;
  endInsertRows();
  return true;
}

bool HistoryRowListModel::entryChanged(int index) {
  if (model_.history().size() != static_cast<std::size_t>(count_) || index < 0 || index >= count_) return replaced();
  followDateContext();
  auto& made = made_[static_cast<std::size_t>(index)];
  QList<int> roles;  // empty: every role, when the row shown before is no longer known
  if (made) {
    auto fresh = present(index);
    for (auto role = historyRoleNames().cbegin(); role != historyRoleNames().cend(); ++role)
      if (gadgetRole(*made, role.key()) != gadgetRole(fresh, role.key())) roles.append(role.key());
    // Must leave here: dataChanged takes an empty role list to mean every role.
    if (roles.isEmpty()) return false;
    *made = std::move(fresh);
  }
  emit dataChanged(this->index(index), this->index(index), roles);
  return true;
}

bool HistoryRowListModel::busyChanged() {
  if (model_.history().size() != static_cast<std::size_t>(count_)) return replaced();
  followDateContext();
  if (count_ == 0) return false;
  const bool enabled = !model_.busy();
  // Patches only made rows; the others read busy when they are made. With 1000 entries and 40
  // made, 40 are patched and one signal spans rows 0 to 999.
  for (auto& made : made_)
    if (made) made->retryEnabled = enabled;
  announceAll({historyRole("retryEnabled")});
  return true;
}

void HistoryRowListModel::followDateContext() {
  auto now = SkeletonDateFormatter::currentDateContext();
  if (now == dates_) return;
  // Stored before the announcement, because a view may ask for dateText at once and present()
  // formats with dates_.
  dates_ = std::move(now);
  for (auto& made : made_) made.reset();
  madeCount_ = 0;
  announceAll({historyRole("dateText")});
}

void HistoryRowListModel::announceAll(const QList<int>& roles) {
  // With no rows the last index would be -1, so nothing is announced.
  if (count_ > 0) emit dataChanged(index(0), index(count_ - 1), roles);
}

}  // namespace Quillmere
