// The rows of StorrowModel.history as a list model whose roles are the fields of HistoryRowView.
// A long history costs nothing until it is shown: a row's texts are made when a view first
// asks for one of its roles, and a few hundred made rows are kept. It follows the model one
// change at a time: a new entry inserts its row at the top, a changed entry announces the
// roles whose values changed, a change of busy announces "retryEnabled" only; only a replaced
// history resets the rows, so the rows a view shows keep their delegates, their selection and
// their focus across a job's start and end. The locale and time zone of the dates are read once
// per change of the history or of busy, never per row. Main thread only.
#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QVariant>

#include <memory>
#include <vector>

#include "Model/StorrowModel.h"
#include "Views/Pages/HistoryRow.h"
#include "Views/Pages/SkeletonDateFormatter.h"

namespace Quillmere {

class HistoryRowListModel : public QAbstractListModel {
 public:
  // The model's history and busy are read when a change is announced and when a row is made.
  explicit HistoryRowListModel(const StorrowModel& model, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  // The value of a named role in a row, for tests and for code that reads a row by name.
  QVariant value(int row, const QByteArray& name) const;

  // What changed of the model, called after each change with what it changed; each returns
  // whether any row changed. A change that does not fit the rows (the model's history has not
  // the length it should have then) resets them.
  bool replaced();
  bool entryAdded();
  bool entryChanged(int index);
  bool busyChanged();

  // How many rows' texts are kept now (for tests).
  std::size_t madeRowCount() const;

 private:
  const HistoryRowView& row(int index) const;
  // The row of entry `index` as the model's history, busy and report rule give it now.
  HistoryRowView present(int index) const;
  // Reads the locale and time zone now; when they differ from the rows', every kept row's date
  // is made again and announced.
  void followDateContext();
  void announceAll(const QList<int>& roles);

  const StorrowModel& model_;
  int count_ = 0;  // the rows the views know of, which follow history_ inside each announcement
  SkeletonDateFormatter::DateContext dates_;
  mutable std::vector<std::unique_ptr<HistoryRowView>> made_;  // one per row, null until asked for
  mutable std::size_t madeCount_ = 0;
};

}  // namespace Quillmere
