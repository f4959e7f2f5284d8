// What the model's flat lists share: a vector of items shown as rows, replaced as a whole, and
// the row lookup that data() starts from. The subclass names its roles and maps an item to
// them. Main thread only.
#pragma once

#include <QAbstractListModel>

#include <memory>
#include <vector>

namespace Quillmere {

template <typename Item>
class ItemListModel : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : static_cast<int>(items_->size());
  }

  const std::vector<Item>& items() const { return *items_; }

  // Resets the rows when the list differs; true when it did.
  bool setItems(std::vector<Item> items) {
    if (items == *items_) return false;
    replace(std::make_shared<const std::vector<Item>>(std::move(items)));
    return true;
  }

  // Shows the rows of `other` from the same storage instead of a copy of them (a list of many
  // rows shown whole by two models is held once); resets the rows when they differ, true when
  // they did.
  bool shareItems(const ItemListModel& other) {
    if (*other.items_ == *items_) {
      items_ = other.items_;
      return false;
    }
    replace(other.items_);
    return true;
  }

 protected:
  // Called once per replacement, inside the reset: what a subclass derives from the whole list
  // (cached row texts, counts) is computed here and never in data().
  virtual void itemsReplaced() {}

  // The item of a valid top-level row; none otherwise.
  const Item* itemAt(const QModelIndex& index) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return nullptr;
    return &(*items_)[static_cast<std::size_t>(index.row())];
  }

 private:
  void replace(std::shared_ptr<const std::vector<Item>> items) {
    beginResetModel();
    items_ = std::move(items);
    itemsReplaced();
    endResetModel();
  }

  // Never changed in place once made: a list that shares it sees the rows it was given.
  std::shared_ptr<const std::vector<Item>> items_ = std::make_shared<const std::vector<Item>>();
};

}  // namespace Quillmere
