// The destination column: copy-mode segments, the verification menu (hidden in quick mode, the
// stored algorithm kept), the scope toggles and what each change sets off, the destination cards
// from the target-status facts, the single-copy hint, the same-volume warning and the path
// preview. Pure; any thread.
#pragma once

#include <QMetaType>
#include <QString>

#include <optional>
#include <string>
#include <vector>

#include "Model/SavedSettings.h"
#include "Views/Workbench/TargetFacts.h"

namespace Quillmere {

struct ChoiceItem {
  Q_GADGET
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(QString value MEMBER value)
  Q_PROPERTY(bool selected MEMBER selected)

 public:
  QString label;
  QString value;  // the stored text the choice writes
  bool selected = false;

  friend bool operator==(const ChoiceItem&, const ChoiceItem&) = default;
};

// "快速拷贝", "安全校验", "双盘备份" for quick, safe, dual.
std::vector<ChoiceItem> modeChoices(const SavedSettings& settings);
// The four algorithms in menu order; empty in quick mode (the menu is hidden, the stored value
// stays and is selected again when the mode leaves quick).
std::vector<ChoiceItem> verificationChoices(const SavedSettings& settings);

struct OptionToggle {
  Q_GADGET
  Q_PROPERTY(QString key MEMBER key)
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(bool checked MEMBER checked)
  Q_PROPERTY(bool enabled MEMBER enabled)
  Q_PROPERTY(QString caption MEMBER caption)
  Q_PROPERTY(bool rescans MEMBER rescans)

 public:
  QString key;  // the settings field it writes
  QString label;
  bool checked = false;
  bool enabled = true;
  QString caption;       // empty: none
  bool rescans = false;  // after the new value is stored, the source is scanned again

  friend bool operator==(const OptionToggle&, const OptionToggle&) = default;
};

std::vector<OptionToggle> optionToggles(const SavedSettings& settings);

struct ModeNotes {
  Q_GADGET
  Q_PROPERTY(bool showQuickNote MEMBER showQuickNote)
  Q_PROPERTY(bool showVerificationMenu MEMBER showVerificationMenu)
  Q_PROPERTY(bool showDualRelay MEMBER showDualRelay)
  Q_PROPERTY(QString verificationNote MEMBER verificationNote)

 public:
  bool showQuickNote = false;
  bool showVerificationMenu = false;
  bool showDualRelay = false;
  QString verificationNote;

  friend bool operator==(const ModeNotes&, const ModeNotes&) = default;
};

ModeNotes modeNotes(const SavedSettings& settings);

struct TargetCardView {
  Q_GADGET
  Q_PROPERTY(QString path MEMBER path)
  Q_PROPERTY(QString name MEMBER name)
  Q_PROPERTY(QString role MEMBER role)
  Q_PROPERTY(QString symbol MEMBER symbol)
  Q_PROPERTY(bool known MEMBER known)
  Q_PROPERTY(bool exists MEMBER exists)
  Q_PROPERTY(QString statusText MEMBER statusText)
  Q_PROPERTY(bool showVolumeButtons MEMBER showVolumeButtons)

 public:
  QString path;
  QString name;
  QString role;        // "主拷贝", "备份 1", ...
  QString symbol;      // "network" for a volume known not to be local, else "externaldrive"
  bool known = false;  // the first read has answered
  bool exists = false;
  QString statusText;              // "可用 …" (accent dot) or "目录不可用 · 请重新挂载" (orange dot)
  bool showVolumeButtons = false;  // reveal and eject

  friend bool operator==(const TargetCardView&, const TargetCardView&) = default;
};

// "主拷贝" at position 0, "备份 " and the position from 1 on.
QString targetRole(std::size_t position);
// Until the first read answers, the card shows its name, role and path and no status.
TargetCardView targetCard(const std::string& path, std::size_t position, const std::optional<TargetFacts>& facts);

// Whether two destinations that could be read lie on the same file system.
bool sameVolume(const std::vector<std::optional<TargetFacts>>& facts);

struct DestinationHints {
  Q_GADGET
  Q_PROPERTY(bool showEmptyCard MEMBER showEmptyCard)
  Q_PROPERTY(bool showAddAnother MEMBER showAddAnother)
  Q_PROPERTY(bool showSingleCopyHint MEMBER showSingleCopyHint)
  Q_PROPERTY(bool showSameVolumeWarning MEMBER showSameVolumeWarning)

 public:
  bool showEmptyCard = false;
  bool showAddAnother = false;
  bool showSingleCopyHint = false;
  bool showSameVolumeWarning = false;

  friend bool operator==(const DestinationHints&, const DestinationHints&) = default;
};

DestinationHints destinationHints(std::size_t targetCount, bool sameVolumeHolds);

// "选择数据源后显示" without a source, else "目标目录 / " + namespace + the scope's ending.
QString destinationPathPreview(bool hasSource, const QString& jobNamespace, const SavedSettings& settings);

// The settings with one destination removed: every entry with exactly this path goes.
SavedSettings withoutTarget(SavedSettings settings, const std::string& path);

}  // namespace Quillmere

Q_DECLARE_METATYPE(Quillmere::ChoiceItem)
Q_DECLARE_METATYPE(Quillmere::OptionToggle)
Q_DECLARE_METATYPE(Quillmere::ModeNotes)
Q_DECLARE_METATYPE(Quillmere::TargetCardView)
Q_DECLARE_METATYPE(Quillmere::DestinationHints)
