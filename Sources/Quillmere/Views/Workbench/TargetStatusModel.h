// The destination cards as a list model: one row per destination folder, in settings order,
// with what a card shows (name, role, network symbol, free space or the missing-folder state)
// and whether two destinations share a file system. The folders are read on background
// threads when the list changes, when refresh() is called (mounts changed, a job ended) and on
// a slow timer; never while drawing, and never a second read of a folder whose first read has
// not answered, so a hung network mount neither freezes the window nor piles up threads.
// Main thread only; the reads report back through queued calls and may outlive the model.
#pragma once

#include <QAbstractListModel>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Views/Workbench/DestinationPanel.h"
#include "Views/Workbench/DetachedReplies.h"
#include "Views/Workbench/TargetFacts.h"

namespace Quillmere {

class TargetStatusModel : public QAbstractListModel {
  Q_OBJECT
  Q_PROPERTY(bool sameVolume READ sameVolume NOTIFY sameVolumeChanged)
  Q_PROPERTY(int count READ count NOTIFY countChanged)

 public:
  // Reads one folder; called on a background thread, possibly for a long time.
  using Probe = std::function<TargetFacts(const std::filesystem::path&)>;

  // What the main thread asks of the mount table when a read answers: never the folder's own
  // file system, so a hung mount cannot hold the window. A question left unset is not asked.
  struct MountQuestions {
    // Whether the file system with this device number is local; none when it cannot be told.
    std::function<std::optional<bool>(std::uint64_t fileSystem)> fileSystemIsLocal;
    // Whether the destination lies on a disk that is not connected (its mount folder left behind
    // on the disk underneath, or a job's recorded volume gone): what a read finds there belongs
    // to another disk, and the card shows the folder as unavailable.
    std::function<bool(const std::string& path)> diskAway;
    // One read of the mount table that answers fileSystemIsLocal for all the reads of one
    // refresh; asked instead of fileSystemIsLocal when set.
    std::function<std::function<std::optional<bool>(std::uint64_t fileSystem)>()> readLocalFileSystems = nullptr;
  };

  static constexpr int defaultRefreshIntervalMs = 5000;

  explicit TargetStatusModel(Probe probe = readTargetFacts, QObject* parent = nullptr);
  ~TargetStatusModel() override;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  // Roles: the fields of TargetCardView (gadgetRoleNames); the display role is the name.
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QHash<int, QByteArray> roleNames() const override;

  // The destination paths in settings order; reads the new ones at once.
  void setTargets(std::vector<std::string> paths);
  const std::vector<std::string>& targets() const { return targets_; }

  // The last answer for a path; none before its first read answered.
  std::optional<TargetFacts> facts(const std::string& path) const;
  TargetCardView card(std::size_t row) const;
  bool sameVolume() const { return sameVolume_; }
  int count() const { return static_cast<int>(targets_.size()); }

  // Whether a read of the path has been started and has not answered yet.
  bool reading(const std::string& path) const { return inFlight_.count(path) != 0; }
  // How many reads were started in all (for tests and diagnostics).
  std::uint64_t readsStarted() const { return readsStarted_; }

  // Asked from the next answer on.
  void setMountQuestions(MountQuestions questions) {
    mounts_ = std::move(questions);
    localFileSystems_ = nullptr;
  }

  void setRefreshInterval(int milliseconds);
  int refreshInterval() const { return timer_.interval(); }

 public slots:
  // Reads every destination again whose previous read has answered (mount changes, job end).
  void refresh();

 signals:
  void sameVolumeChanged();
  void countChanged();
  // A read answered (after the rows were updated).
  void factsArrived(const QString& path);

 private:
  void startRead(const std::string& path);
  void deliver(const std::string& path, const TargetFacts& facts);
  void updateSameVolume();
  std::optional<bool> fileSystemIsLocal(std::uint64_t fileSystem);

  Probe probe_;
  MountQuestions mounts_;
  // The mount table as read for the answers of the reads under way; none between refreshes.
  std::function<std::optional<bool>(std::uint64_t)> localFileSystems_;
  std::vector<std::string> targets_;
  std::map<std::string, TargetFacts> facts_;
  std::set<std::string> inFlight_;
  std::uint64_t readsStarted_ = 0;
  bool sameVolume_ = false;
  QTimer timer_;
  // Last member: cleared first, so no answer reaches a half-destroyed model.
  DetachedReplies<TargetStatusModel> replies_{this};
};

}  // namespace Quillmere
