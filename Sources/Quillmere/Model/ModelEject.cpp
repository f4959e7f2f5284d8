// Ejecting volumes: the completed card's offer and the guarded eject of any volume, which
// refuses the system volumes, fixed internal storage and the running job's volumes.
#include "Model/StorrowModel.h"

#include <QMetaObject>
#include <QPointer>

#include "Model/EjectGuard.h"
#include "Model/ModelTexts.h"
#include "Model/PathText.h"

namespace Quillmere {
namespace {

// Whether `path` is `root` or lies below it (both standardized).
bool isOnVolume(const std::filesystem::path& path, const std::filesystem::path& root) {
  auto [rootEnd, pathAt] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
  return rootEnd == root.end();
}

}  // namespace

void StorrowModel::setEjectingCard(bool value) { assign(ejectingCard_, value, &StorrowModel::ejectingCardChanged); }

void StorrowModel::ejectCompletedCard() {
  if (busy_ || ejectingCard_ || !completedCard_) return;
  auto card = *completedCard_;
  auto holding = services_.volumes->volumeHolding(card.url);
  if (holding && holding->uuid && *holding->uuid == card.uuid) {
    withdrawCardCheck(card.url.string());
    ejectVolume(card.url, true);
    return;
  }
  // Removed, or another card in the slot: never eject what the offer did not name.
  setCompletedCard(std::nullopt);
  setMessage(QString::fromUtf8(ModelTexts::completedCardGone));
}

void StorrowModel::ejectVolume(const QString& path) { ejectVolume(fsPath(path), false); }

void StorrowModel::ejectVolume(const std::filesystem::path& url, bool completedCardAction) {
  auto volume = services_.volumes->volumeHolding(url);
  if (!volume) {
    setMessage(QString::fromUtf8(ModelTexts::volumeUnknown));
    return;
  }
  // Everything below is about the whole volume, not the folder that was passed.
  const auto root = standardizedPath(volume->path);
  auto sameVolume = [&](const std::filesystem::path& path) {
    auto other = services_.volumes->volumeHolding(path);
    return other && standardizedPath(other->path) == root;
  };

  if (busy_ && !activeJobID_.isEmpty()) {
    auto active = activeJobID_.toStdString();
    auto job = std::find_if(queue_.begin(), queue_.end(), [&](const QueueJob& j) { return j.historyID == active; });
    if (job != queue_.end()) {
      bool inUse = sameVolume(job->configuration.source);
      for (const auto& destination : job->configuration.destinations) inUse = inUse || sameVolume(destination);
      if (inUse) {
        setMessage(QString::fromUtf8(ModelTexts::volumeInUse));
        return;
      }
    }
  }

  bool system = root == "/";
  for (const auto& folder : systemFolders(userHomeFolder().value_or(std::filesystem::path{})))
    system = system || sameVolume(folder);
  if (system || !ejectableByValues(volume->values)) {
    setMessage(QString::fromUtf8(ModelTexts::systemVolume));
    return;
  }

  releaseVolume(root);
  if (completedCardAction) setEjectingCard(true);
  QPointer<StorrowModel> self(this);
  auto done = [self, root, completedCardAction](const std::optional<std::string>& failure) {
    if (!self) return;
    // Applied in a turn of its own, however the ejector answers.
    QMetaObject::invokeMethod(
        self.data(),
        [self, root, completedCardAction, failure] {
          if (self) self->finishEject(root, completedCardAction, failure);
        },
        Qt::QueuedConnection);
  };
  if (!services_.ejector) {
    done(std::string(ModelTexts::noEjectService));
    return;
  }
  services_.ejector->eject(root, std::move(done));
}

void StorrowModel::releaseVolume(const std::filesystem::path& root) {
  // An open file of our own would make the unmount fail as busy: the card check, the scan
  // and the device recognition of this volume stop first.
  std::vector<std::string> checks;
  for (const auto& [path, check] : cardChecks_)
    if (isOnVolume(std::filesystem::path(path), root)) checks.push_back(path);
  for (const auto& path : checks) withdrawCardCheck(path);
  if (busy_) return;
  if (!recognizingSource_.isEmpty() && isOnVolume(standardizedPath(fsPath(recognizingSource_)), root)) {
    cancelDeviceRecognition();
    setRecognizingSource({});
  }
  if (scanning_ && !selectedSource_.isEmpty() && isOnVolume(standardizedPath(fsPath(selectedSource_)), root))
    dropSelectedScan();
}

void StorrowModel::finishEject(const std::filesystem::path& root, bool completedCardAction,
                               const std::optional<std::string>& failure) {
  if (failure) {
    // The offer stays, so the eject can be tried again.
    if (completedCardAction) setEjectingCard(false);
    setMessage(QString::fromUtf8(ModelTexts::ejectFailed) + QString::fromStdString(*failure));
    return;
  }
  if (completedCardAction) {
    setCompletedCard(std::nullopt);
    setEjectingCard(false);
  }
  setMessage(QString::fromUtf8(ModelTexts::ejected) + qtPath(root.filename()));
  refreshVolumes(true);
}

}  // namespace Quillmere
