/*
 * Assembles a card by looking the item's path up in the copy matches and the recognitions; a path
 * absent from a map leaves that part of the card at its defaults.
 */
#include "Views/Workbench/SourceCard.h"

#include <QFile>

#include "Model/SourceListModel.h"
#include "Views/Workbench/WorkbenchTexts.h"

namespace Quillmere {

QString copiedSecondLine(const CardCopyMatch& match) {
  // A hashed whole-card match gives an empty line, a sampled one the quick-check note; a partial
  // match gets the scope text in either case, with its own wording when sampled.
  if (match.wholeCard) return match.sampled ? QString::fromUtf8(WorkbenchTexts::copiedQuickCheck) : QString();
  return QString::fromUtf8(match.sampled ? WorkbenchTexts::copiedScopeQuickCheck : WorkbenchTexts::copiedScope);
}

SourceCardView sourceCard(const SourceItem& item, const QString& subtitle, const QString& selectedSource,
                          const std::map<std::string, CardCopyMatch>& cardCopyMatches,
                          const std::map<std::string, DeviceRecognition>& deviceRecognitions) {
  SourceCardView card;
  const auto path = item.url.string();
  card.icon = sourceSymbol(item);
  card.name = QFile::decodeName(item.name().c_str());
  card.subtitle = subtitle;
  card.tooltip = QFile::decodeName(path.c_str());
  // Compares with the decoded path stored in tooltip, so tooltip must be filled first. With no
  // selection, no card is current.
  card.current = !selectedSource.isEmpty() && selectedSource == card.tooltip;
  // Both maps are searched with the undecoded path string, and the match is exact.
  if (auto match = cardCopyMatches.find(path); match != cardCopyMatches.end()) {
    card.copied = true;
    card.copiedTooltip = QString::fromUtf8(match->second.sampled ? WorkbenchTexts::cardCopiedSampledTooltip
                                                                 : WorkbenchTexts::cardCopiedHashedTooltip);
    card.copiedSecondLine = copiedSecondLine(match->second);
  }
  if (auto recognition = deviceRecognitions.find(path); recognition != deviceRecognitions.end()) {
    card.hasDeviceLine = true;
    card.deviceTitle = QString::fromStdString(recognition->second.title());
    card.deviceTooltip = QString::fromStdString(recognition->second.detail());
  }
  return card;
}

}  // namespace Quillmere
