/*
 * Keeps the ticked source paths as a sorted set without duplicates and hands them out as a batch.
 * The changes made here go through replace, which decides whether pathsChanged is emitted.
 */
#include "Views/Workbench/SourceSelectionState.h"

#include "Views/Workbench/WorkbenchTexts.h"

namespace Quillmere {
namespace {

// UTF-8 bytes: std::string's order is byte order, which QString's UTF-16 order is not.
std::string key(const QString& path) { return path.toStdString(); }

}  // namespace

QStringList SourceSelectionState::pathList() const {
  QStringList list;
  for (const auto& path : paths_) list.append(QString::fromStdString(path));
  return list;
}

QString SourceSelectionState::batchTitle() const {
  return QString::fromUtf8(WorkbenchTexts::batchTitlePrefix) + QString::number(paths_.size());
}

bool SourceSelectionState::isTicked(const QString& path) const { return paths_.count(key(path)) != 0; }

void SourceSelectionState::toggle(const QString& path) {
  // Edits a copy, so that replace can still compare it with the current set. erase returns 0 when
  // the path was not ticked, and only then is it inserted.
  auto next = paths_;
  if (!next.erase(key(path))) next.insert(key(path));
  replace(std::move(next));
}

void SourceSelectionState::selectAll(const QStringList& sourcePaths) {
  // Starts empty: earlier ticks missing from the list are dropped, and repeated paths count once.
  std::set<std::string> next;
  for (const auto& path : sourcePaths) next.insert(key(path));
  replace(std::move(next));
}

void SourceSelectionState::clear() { replace({}); }

std::vector<std::string> SourceSelectionState::takeBatch() {
  // Copied out before the set is emptied; listeners to pathsChanged already see an empty selection
  // while this call is still running.
  std::vector<std::string> batch(paths_.begin(), paths_.end());
  replace({});
  return batch;
}

QStringList SourceSelectionState::takeBatchList() {
  QStringList list;
  for (const auto& path : takeBatch()) list.append(QString::fromStdString(path));
  return list;
}

void SourceSelectionState::replace(std::set<std::string> paths) {
  // An unchanged set emits nothing, for example when clear is called with no ticks.
  if (paths == paths_) return;
  paths_ = std::move(paths);
  emit pathsChanged();
}

}  // namespace Quillmere
