/*
 * Keeps a cached answer per destination folder and shows it as list rows. setTargets, refresh and
 * the timer lead to startRead, which runs the probe through replies_; the answer returns to
 * deliver, which adjusts it by the mount questions, stores it and signals the rows. inFlight_
 * holds each path from startRead to deliver, and localFileSystems_ shares one mount-table read
 * among the answers of a round.
 */
#include "Views/Workbench/TargetStatusModel.h"

#include <QFile>

#include "Model/GadgetMap.h"

namespace Quillmere {

TargetStatusModel::TargetStatusModel(Probe probe, QObject* parent)
    : QAbstractListModel(parent), probe_(std::move(probe)) {
  timer_.setInterval(defaultRefreshIntervalMs);
  connect(&timer_, &QTimer::timeout, this, &TargetStatusModel::refresh);
  timer_.start();
}

TargetStatusModel::~TargetStatusModel() = default;

int TargetStatusModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(targets_.size());
}

TargetCardView TargetStatusModel::card(std::size_t row) const {
  if (row >= targets_.size()) return {};
  return targetCard(targets_[row], row, facts(targets_[row]));
}

QVariant TargetStatusModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const auto view = card(static_cast<std::size_t>(index.row()));
  if (role == Qt::DisplayRole) return view.name;
  return gadgetRole(view, role);
}

QHash<int, QByteArray> TargetStatusModel::roleNames() const { return gadgetRoleNames<TargetCardView>(); }

void TargetStatusModel::setTargets(std::vector<std::string> paths) {
  if (paths == targets_) return;
  const bool countChanges = paths.size() != targets_.size();
  // Taken before the move below, because the loop at the end needs the old list to tell which
  // folders are new.
  const std::set<std::string> before(targets_.begin(), targets_.end());
  beginResetModel();
  targets_ = std::move(paths);
  endResetModel();
  if (countChanges) emit countChanged();
  // Answers already cached can change the result at once, for example when the one folder on
  // another disk is removed.
  updateSameVolume();
  // The folders new to the list; the others follow on the next refresh. Their answers read
  // the mount table afresh.
  localFileSystems_ = nullptr;
  for (const auto& path : targets_)
    if (!before.count(path)) startRead(path);
}

std::optional<TargetFacts> TargetStatusModel::facts(const std::string& path) const {
  auto found = facts_.find(path);
  if (found == facts_.end()) return std::nullopt;
  return found->second;
}

void TargetStatusModel::setRefreshInterval(int milliseconds) { timer_.setInterval(milliseconds); }

void TargetStatusModel::refresh() {
  localFileSystems_ = nullptr;
  for (const auto& path : targets_) startRead(path);
}

void TargetStatusModel::startRead(const std::string& path) {
  // The insert fails while the path is still in the set, so a timer tick during a slow read starts
  // nothing.
  if (!inFlight_.insert(path).second) return;  // its last read has not answered
  ++readsStarted_;
  // A read stuck in the kernel holds only its own thread; a read that answers after the model
  // has gone (a hung mount that recovers) finds no one and ends quietly.
  replies_.run([probe = probe_, path] { return probe(std::filesystem::path(path)); },
               [path](TargetStatusModel* owner, const TargetFacts& facts) { owner->deliver(path, facts); });
}

void TargetStatusModel::deliver(const std::string& path, const TargetFacts& read) {
  inFlight_.erase(path);
  TargetFacts facts = read;
  // Clearing the whole answer also drops the device number, so the disk underneath cannot count as
  // shared with another destination.
  if (facts.exists && mounts_.diskAway && mounts_.diskAway(path))
    facts = TargetFacts{};
  else if (facts.fileSystem && (mounts_.readLocalFileSystems || mounts_.fileSystemIsLocal))
    facts.local = fileSystemIsLocal(*facts.fileSystem);
  // The table read for this refresh is not kept for the next one.
  if (inFlight_.empty()) localFileSystems_ = nullptr;
  auto previous = this->facts(path);
  // Stored even if the path has left the list meanwhile; adding it again then shows this answer
  // until the new read arrives.
  facts_[path] = facts;
  if (previous != facts) {
    // The loop does not stop at the first match, since nothing here keeps a path from being listed
    // twice.
    for (std::size_t row = 0; row < targets_.size(); ++row) {
      if (targets_[row] != path) continue;
      auto index = this->index(static_cast<int>(row));
      emit dataChanged(index, index);
    }
    updateSameVolume();
  }
  // Sent even when the facts are unchanged, so a listener can wait for a read to finish.
  emit factsArrived(QFile::decodeName(path.c_str()));
}

std::optional<bool> TargetStatusModel::fileSystemIsLocal(std::uint64_t fileSystem) {
  // Precondition: one of the two questions is set, which deliver checks before calling.
  if (!mounts_.readLocalFileSystems) return mounts_.fileSystemIsLocal(fileSystem);
  if (!localFileSystems_) localFileSystems_ = mounts_.readLocalFileSystems();
  return localFileSystems_(fileSystem);
}

void TargetStatusModel::updateSameVolume() {
  std::vector<std::optional<TargetFacts>> known;
  // A folder without an answer goes in as none, keeping one entry per destination.
  for (const auto& path : targets_) known.push_back(facts(path));
  const bool value = Quillmere::sameVolume(known);
  if (value == sameVolume_) return;
  sameVolume_ = value;
  emit sameVolumeChanged();
}

}  // namespace Quillmere
