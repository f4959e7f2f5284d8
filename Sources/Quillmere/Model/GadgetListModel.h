// A flat list model whose rows are Q_GADGET values and whose roles are the gadget's properties
// (gadgetRoleNames): a presenter declares the row once, as a gadget, and QML delegates bind its
// fields by name. Rows are replaced as a whole when they differ. Main thread only.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QVariant>

#include "Model/GadgetMap.h"
#include "Model/ItemListModel.h"

namespace Quillmere {

template <typename Row>
class GadgetListModel : public ItemListModel<Row> {
 public:
  using ItemListModel<Row>::ItemListModel;

  QVariant data(const QModelIndex& index, int role) const override {
    const Row* row = this->itemAt(index);
    return row ? gadgetRole(*row, role) : QVariant();
  }

  QHash<int, QByteArray> roleNames() const override { return gadgetRoleNames<Row>(); }

  // The value of a named role in a row, for tests and for code that reads a row by name.
  QVariant value(int row, const QByteArray& name) const { return data(this->index(row), roleNames().key(name, -1)); }
};

}  // namespace Quillmere
