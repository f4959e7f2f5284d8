// The source list of StorrowModel: mounted volumes and added folders and files, the two
// choosers, and selecting a source.
#include "Model/StorrowModel.h"

#include <algorithm>

#include "Model/ModelTexts.h"
#include "Model/PathText.h"

namespace Quillmere {
namespace {

bool pathExists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

// Card readers, USB disks and disk images pass; the internal system disk and network volumes
// do not. A value the system does not report counts as false and is no "not internal".
bool listable(const VolumeValues& values) {
  if (!values.local.value_or(false)) return false;
  return values.removable.value_or(false) || values.ejectable.value_or(false) ||
         (values.internal.has_value() && !*values.internal);
}

}  // namespace

std::optional<SourceItem> StorrowModel::source() const {
  if (selectedSource_.isEmpty()) return std::nullopt;
  auto wanted = fsPath(selectedSource_);
  for (const auto& item : sources_.items())
    if (item.url == wanted) return item;
  return std::nullopt;
}

void StorrowModel::refreshVolumes(bool recheckCards) {
  std::vector<SourceItem> items;
  // Added folders and files stay while they exist; volume entries come back below if mounted.
  for (const auto& item : sources_.items())
    if (!item.removable && pathExists(item.url)) items.push_back(item);
  for (const auto& volume : services_.volumes->visibleVolumes()) {
    if (excludedVolumePaths_.count(volume.path.string())) continue;
    if (!volume.values || !listable(*volume.values)) continue;
    items.push_back(SourceItem{volume.path, true, volume.values->capacity.value_or(0),
                               volume.values->available.value_or(0), volume.values->removable.value_or(false)});
  }
  std::vector<SourceItem> unique;
  for (auto& item : items)
    if (std::find(unique.begin(), unique.end(), item) == unique.end()) unique.push_back(std::move(item));
  const auto& compare = services_.engine.finderCompare;
  std::stable_sort(unique.begin(), unique.end(), [&](const SourceItem& a, const SourceItem& b) {
    return compare(a.url.filename().string(), b.url.filename().string()) < 0;
  });
  setSources(std::move(unique));
  verifyMountedCards(recheckCards);

  if (!selectedSource_.isEmpty() && !source()) {
    // A job keeps its source and preview while the volume is away.
    if (busy_) return;
    dropSelectedScan();
  }
}

void StorrowModel::dropSelectedScan() {
  if (scanControl_) scanControl_->cancel();
  // A new token makes the old scan's results drop on arrival.
  scanToken_ = QUuid::createUuid();
  setScanning(false);
  setSelectedSource({});
  setFiles({});
  setScanCompleted(false);
}

void StorrowModel::chooseSource() {
  for (const auto& url : services_.panels->chooseSources(ModelTexts::sourcePanelTitle, ModelTexts::sourcePanelPrompt))
    addSource(url);
}

void StorrowModel::chooseDestination() {
  auto chosen =
      services_.panels->chooseDestination(ModelTexts::destinationPanelTitle, ModelTexts::destinationPanelPrompt);
  if (!chosen) return;
  auto path = standardizedPath(*chosen).string();
  auto updated = settings_;
  for (const auto& target : updated.targets) {
    if (target.path == path) {
      setMessage(QString::fromUtf8(ModelTexts::destinationAlreadyListed));
      return;
    }
  }
  updated.targets.push_back(TargetItem{path});
  setSettings(std::move(updated));
}

void StorrowModel::addSource(const QString& path) { addSource(fsPath(path)); }

void StorrowModel::addSource(const std::filesystem::path& url) {
  if (!pathExists(url)) {
    setMessage(QString::fromUtf8(ModelTexts::sourceNotFound));
    return;
  }
  auto standardized = standardizedPath(url);
  const auto& current = sources_.items();
  bool listed =
      std::any_of(current.begin(), current.end(), [&](const SourceItem& item) { return item.url == standardized; });
  if (!listed) {
    auto capacity = services_.volumes->capacity(standardized).value_or(Capacity{});
    auto items = current;
    // Sorted again only by the next rebuild.
    items.push_back(SourceItem{standardized, false, capacity.total, capacity.available, false});
    setSources(std::move(items));
  }
  selectSource(qtPath(standardized));
}

void StorrowModel::removeSource(const QString& path) {
  auto wanted = fsPath(path);
  for (const auto& item : sources_.items()) {
    if (item.url == wanted) {
      removeSource(SourceItem(item));
      return;
    }
  }
}

void StorrowModel::removeSource(const SourceItem& item) {
  if (busy_) return;
  if (!selectedSource_.isEmpty() && fsPath(selectedSource_) == item.url) {
    dropSelectedScan();
    setSelectedFile({});
  }
  auto items = sources_.items();
  std::erase_if(items, [&](const SourceItem& entry) { return entry.url == item.url; });
  setSources(std::move(items));
}

void StorrowModel::selectSource(const QString& path) {
  setResumeFolder({});
  setSelectedSource(path);
  setSelectedFile({});
  setFilter(QString::fromUtf8(ModelTexts::allCategories));
  // Selecting the selected source again scans it again.
  scan();
}

}  // namespace Quillmere
