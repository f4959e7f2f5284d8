// A list model of presented rows whose roles are named getters of the row value: the queue
// and history pages' rows for QML delegates. Rows are replaced as a whole when they differ.
// Main thread only.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QVariant>

#include <functional>
#include <utility>
#include <vector>

#include "Model/ItemListModel.h"

namespace Quillmere {

template <typename Row>
class RowListModel : public ItemListModel<Row> {
 public:
  using Role = std::pair<QByteArray, std::function<QVariant(const Row&)>>;

  explicit RowListModel(std::vector<Role> roles, QObject* parent = nullptr)
      : ItemListModel<Row>(parent), roles_(std::move(roles)) {}

  QVariant data(const QModelIndex& index, int role) const override {
    const Row* row = this->itemAt(index);
    auto at = static_cast<std::size_t>(role - Qt::UserRole);
    if (!row || role < Qt::UserRole || at >= roles_.size()) return {};
    return roles_[at].second(*row);
  }

  QHash<int, QByteArray> roleNames() const override {
    QHash<int, QByteArray> names;
    for (std::size_t at = 0; at < roles_.size(); ++at) names.insert(Qt::UserRole + static_cast<int>(at), roles_[at].first);
    return names;
  }

  // The value of a named role in a row, for tests and for code that reads a row by name.
  QVariant value(int row, const QByteArray& name) const {
    for (std::size_t at = 0; at < roles_.size(); ++at)
      if (roles_[at].first == name) return data(this->index(row), Qt::UserRole + static_cast<int>(at));
    return {};
  }

 private:
  std::vector<Role> roles_;
};

}  // namespace Quillmere
