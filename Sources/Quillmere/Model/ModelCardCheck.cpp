// Recognising mounted cards that were already copied and verified: which volumes to check
// against which history entries, starting and withdrawing the background checks, and
// publishing a result only while its check is still the current one for the same card.
#include "Model/StorrowModel.h"

#include <QMetaObject>

#include <algorithm>

#include "Model/CardCheckCache.h"

namespace Quillmere {
namespace {

constexpr std::chrono::seconds kLookBack{2'592'000};  // 30 days
constexpr const char* kCompletedStatus = "已完成";
constexpr const char* kCacheFolder = "CardCheckCache";

}  // namespace

std::optional<std::string> StorrowModel::mountedVolumeUUID(const std::filesystem::path& volume) {
  auto holding = services_.volumes->volumeHolding(volume);
  // A folder left behind by an unmount is held by the volume above it: not this card.
  if (!holding || holding->path != volume || !holding->uuid || holding->uuid->empty()) return std::nullopt;
  return holding->uuid;
}

void StorrowModel::verifyMountedCards(bool force) {
  auto now = services_.now ? services_.now() : std::chrono::system_clock::now();
  auto cutoff = now - kLookBack;

  struct Wanted {
    std::filesystem::path url;
    std::string uuid;
    std::vector<CardReport> reports;
  };
  std::vector<Wanted> wanted;
  std::map<std::string, std::string> wantedUUIDs;
  for (const auto& item : sources_.items()) {
    // Folders and files the user added are never checked.
    if (!item.removable) continue;
    auto uuid = mountedVolumeUUID(item.url);
    if (!uuid) continue;
    std::vector<CardReport> reports;
    for (const auto& entry : history_) {
      if (entry.status != kCompletedStatus || entry.count < 1 || !entry.reportPath) continue;
      auto entryUUID = entry.sourceVolumeUUID;
      if (!entryUUID) {
        // Older entries know their volume only through their queue job.
        auto job =
            std::find_if(queue_.begin(), queue_.end(), [&](const QueueJob& j) { return j.historyID == entry.id; });
        if (job != queue_.end()) entryUUID = job->sourceVolumeUUID;
      }
      if (!entryUUID || *entryUUID != *uuid) continue;
      reports.push_back(CardReport{*entry.reportPath, entry.configuration});
    }
    if (reports.empty()) continue;
    wantedUUIDs[item.url.string()] = *uuid;
    wanted.push_back(Wanted{item.url, *uuid, std::move(reports)});
  }

  // A forced call starts over; otherwise only checks of vanished, changed or no longer
  // wanted volumes go.
  std::vector<std::string> withdrawn;
  for (const auto& [path, check] : cardChecks_) {
    auto it = wantedUUIDs.find(path);
    if (force || it == wantedUUIDs.end() || it->second != check.uuid) withdrawn.push_back(path);
  }
  for (const auto& path : withdrawn) {
    withdrawCardCheck(path);
    setCardCopyMatch(path, std::nullopt);
  }

  for (auto& volume : wanted) {
    auto path = volume.url.string();
    // A kept check, running or finished, is not repeated.
    if (cardChecks_.count(path)) continue;
    auto control = std::make_shared<StorrowCore::CopyControl>();
    cardChecks_[path] = CardCheck{volume.uuid, control};
    std::optional<std::filesystem::path> cacheFile;
    if (auto name = cardCheckCacheFileName(volume.uuid); name && !stateURL_.empty())
      cacheFile = stateURL_ / kCacheFolder / *name;
    startCardCheck(volume.url, volume.uuid, std::move(volume.reports), cutoff, std::move(cacheFile), control);
  }
}

void StorrowModel::startCardCheck(const std::filesystem::path& volume, const std::string& uuid,
                                  std::vector<CardReport> reports, StorrowCore::Date cutoff,
                                  std::optional<std::filesystem::path> cacheFile,
                                  std::shared_ptr<StorrowCore::CopyControl> control) {
  cardCheckPool_.start([this, volume, uuid, reports = std::move(reports), cutoff, cacheFile = std::move(cacheFile),
                        control, engine = services_.engine] {
    std::optional<CardCopyMatch> result;
    try {
      result = matchesCard(volume, reports, cutoff, cacheFile, *control, engine);
    } catch (...) {
      // Cancelled, unreadable, vanished: the card simply stays unrecognised.
      result.reset();
    }
    QMetaObject::invokeMethod(
        this, [this, path = volume.string(), uuid, control, result] { publishCardCheck(path, uuid, control, result); },
        Qt::QueuedConnection);
  });
}

void StorrowModel::publishCardCheck(const std::string& path, const std::string& uuid,
                                    const std::shared_ptr<StorrowCore::CopyControl>& control,
                                    std::optional<CardCopyMatch> result) {
  // Withdrawn or replaced: this very check must still be the path's check.
  auto it = cardChecks_.find(path);
  if (it == cardChecks_.end() || it->second.control != control) return;
  // Another card in the same place must never inherit this card's result.
  auto now = mountedVolumeUUID(path);
  if (!now || *now != uuid) return;
  setCardCopyMatch(path, result);
}

void StorrowModel::setCardCopyMatch(const std::string& path, std::optional<CardCopyMatch> match) {
  auto it = cardCopyMatches_.find(path);
  if (!match) {
    if (it == cardCopyMatches_.end()) return;
    cardCopyMatches_.erase(it);
  } else {
    if (it != cardCopyMatches_.end() && it->second == *match) return;
    cardCopyMatches_[path] = *match;
  }
  emit cardCopyMatchesChanged();
}

void StorrowModel::withdrawCardCheck(const std::string& path) {
  auto it = cardChecks_.find(path);
  if (it == cardChecks_.end()) return;
  auto control = std::move(it->second.control);
  cardChecks_.erase(it);
  if (control) control->cancel();
}

void StorrowModel::cancelCardChecks() {
  for (auto& [path, check] : cardChecks_)
    if (check.control) check.control->cancel();
}

}  // namespace Quillmere
