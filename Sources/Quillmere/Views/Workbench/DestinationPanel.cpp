/*
 * Turns the saved settings and the facts read about each destination into plain values for the
 * destination column. Each function computes its result from its arguments alone and stores
 * nothing, so the values must be asked for again after a change to the settings or facts.
 */
#include "Views/Workbench/DestinationPanel.h"

#include <QFile>

#include <algorithm>
#include <set>

#include "Model/ByteCountText.h"
#include "Views/Workbench/WorkbenchTexts.h"

namespace Quillmere {
namespace {

QString rawText(std::string_view raw) { return QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size())); }

}  // namespace

std::vector<ChoiceItem> modeChoices(const SavedSettings& settings) {
  std::vector<ChoiceItem> items;
  items.reserve(allWorkflowModes.size());
  for (auto mode : allWorkflowModes)
    items.push_back({QString::fromUtf8(workflowModeLabel(mode)), rawText(rawValue(mode)), settings.mode == mode});
  return items;
}

std::vector<ChoiceItem> verificationChoices(const SavedSettings& settings) {
  using StorrowCore::VerificationMode;
  using namespace WorkbenchTexts;
  // Leaves settings.verification untouched, so the earlier algorithm is marked again once the mode
  // is no longer quick.
  if (settings.mode == WorkflowMode::quick) return {};
  const std::pair<const char*, VerificationMode> menu[] = {{algorithmSha256, VerificationMode::sha256},
                                                           {algorithmXxh64, VerificationMode::xxh64},
                                                           {algorithmMd5, VerificationMode::md5},
                                                           {algorithmBlake3, VerificationMode::blake3}};
  std::vector<ChoiceItem> items;
  for (const auto& [label, mode] : menu)
    items.push_back({QString::fromUtf8(label), rawText(StorrowCore::rawValue(mode)), settings.verification == mode});
  return items;
}

std::vector<OptionToggle> optionToggles(const SavedSettings& settings) {
  using namespace WorkbenchTexts;
  const bool media = settings.mediaOnly;
  // The values fill OptionToggle by position: key, label, checked, enabled, caption, rescans.
  // Classify and keepParents can be changed only while mediaOnly is on, yet they still show their
  // stored state when disabled.
  return {
      {QStringLiteral("mediaOnly"), QString::fromUtf8(toggleMediaOnly), media, true,
       QString::fromUtf8(media ? toggleMediaOnlyOn : toggleMediaOnlyOff), true},
      {QStringLiteral("excludeVideoProxies"), QString::fromUtf8(toggleProxies), settings.excludeVideoProxies, true,
       QString::fromUtf8(settings.excludeVideoProxies ? toggleProxiesOn : toggleProxiesOff), true},
      {QStringLiteral("classify"), QString::fromUtf8(toggleClassify), settings.classify, media, {}, false},
      {QStringLiteral("keepParents"), QString::fromUtf8(toggleKeepParents), settings.keepParents, media, {}, false},
      {QStringLiteral("dated"), QString::fromUtf8(toggleDated), settings.dated, true, {}, false},
  };
}

ModeNotes modeNotes(const SavedSettings& settings) {
  const bool quick = settings.mode == WorkflowMode::quick;
  // Filled by position: safe mode gives false, true, false, and dual gives false, true, true, so
  // dual shows the verification menu too.
  return {quick, !quick, settings.mode == WorkflowMode::dual,
          QString::fromUtf8(quick ? WorkbenchTexts::verifyNoteQuick : WorkbenchTexts::verifyNoteHashed)};
}

// The position counts from 0 and the first card is the primary, so position 2 gets the backup
// prefix followed by 2.
QString targetRole(std::size_t position) {
  if (position == 0) return QString::fromUtf8(WorkbenchTexts::primaryRole);
  return QString::fromUtf8(WorkbenchTexts::backupRolePrefix) + QString::number(position);
}

TargetCardView targetCard(const std::string& path, std::size_t position, const std::optional<TargetFacts>& facts) {
  TargetCardView card;
  card.path = QFile::decodeName(path.c_str());
  auto name = std::filesystem::path(path).filename().string();
  // A path ending in a slash has an empty filename, so "/" or "/media/disk/" is shown whole
  // instead of as a blank name.
  card.name = QFile::decodeName((name.empty() ? path : name).c_str());
  card.role = targetRole(position);
  card.symbol = facts && facts->local == false ? QStringLiteral("network") : QStringLiteral("externaldrive");
  // The defaults of known and exists stay false here, which lets the view tell a pending read from
  // a missing folder, where known is true.
  if (!facts) return card;
  card.known = true;
  card.exists = facts->exists;
  card.showVolumeButtons = facts->exists;
  card.statusText = facts->exists ? QString::fromUtf8(WorkbenchTexts::available) +
                                        QString::fromStdString(byteCountText(facts->available.value_or(0)))
                                  : QString::fromUtf8(WorkbenchTexts::folderMissing);
  return card;
}

bool sameVolume(const std::vector<std::optional<TargetFacts>>& facts) {
  std::size_t collected = 0;
  std::set<std::uint64_t> distinct;
  for (const auto& entry : facts) {
    // Destinations that are unread, missing or without a file system number are left out of both
    // counts, so they can't cause a warning.
    if (!entry || !entry->exists || !entry->fileSystem) continue;
    ++collected;
    distinct.insert(*entry->fileSystem);
  }
  // A set keeps each number once, so a repeat makes it smaller than the count: 7, 7, 9 gives 2
  // below 3 and holds, while 7, 9 gives 2 and 2 and does not.
  return distinct.size() < collected;
}

DestinationHints destinationHints(std::size_t targetCount, bool sameVolumeHolds) {
  // One target gives false, true, true: another can be added and the single-copy hint shows. Two
  // targets drop the hint.
  return {targetCount == 0, targetCount >= 1, targetCount == 1, sameVolumeHolds};
}

QString destinationPathPreview(bool hasSource, const QString& jobNamespace, const SavedSettings& settings) {
  using namespace WorkbenchTexts;
  if (!hasSource) return QString::fromUtf8(previewNoSource);
  // Classify can remain set while mediaOnly is off, so both are needed for the classified ending.
  return QString::fromUtf8(previewPrefix) + jobNamespace +
         QString::fromUtf8(settings.mediaOnly && settings.classify ? previewSuffixClassified : previewSuffixPlain);
}

SavedSettings withoutTarget(SavedSettings settings, const std::string& path) {
  // Works on the by-value copy, so the caller's settings change only if the result is stored. The
  // comparison is on exact text: "/a" does not remove "/a/".
  std::erase_if(settings.targets, [&](const TargetItem& target) { return target.path == path; });
  return settings;
}

}  // namespace Quillmere
