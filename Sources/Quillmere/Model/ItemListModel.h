// What the model's flat lists share: a vector of items shown as rows, replaced as a whole, and
// the row lookup that data() starts from. The subclass names its roles and maps an item to
// them. Main thread only.
#pragma once

#include <QAbstractListModel>

#include <vector>

namespace Quillmere {

template <typename Item>
class ItemListModel : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : static_cast<int>(items_.size());
  }

  const std::vector<Item>& items() const { return items_; }

  // Resets the rows when the list differs; true when it did.
  bool setItems(std::vector<Item> items) {
    if (items == items_) return false;
    beginResetModel();
    items_ = std::move(items);
    itemsReplaced();
    endResetModel();
    return true;
  }

 protected:
  // Called once per replacement, inside the reset: what a subclass derives from the whole list
  // (cached row texts, counts) is computed here and never in data().
  virtual void itemsReplaced() {}

  // The item of a valid top-level row; none otherwise.
  const Item* itemAt(const QModelIndex& index) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return nullptr;
    return &items_[static_cast<std::size_t>(index.row())];
  }

 private:
  std::vector<Item> items_;
};

}  // namespace Quillmere
