// What one card of the sidebar's source list shows: its icon by kind, name, subtitle, the
// already-copied badge with its second line and tooltip, the recognised devices and the
// current marker. Computed from values the model already holds (the subtitle comes from the
// list, which computed it when the list was rebuilt); touches no file. Pure; any thread.
#pragma once

#include <QMetaType>
#include <QString>

#include <map>
#include <string>

#include "Model/CardCopyMatch.h"
#include "Model/SourceItem.h"
#include "QuillmereDevices/DeviceRecognition.h"

namespace Quillmere {

struct SourceCardView {
  Q_GADGET
  Q_PROPERTY(QString icon MEMBER icon)
  Q_PROPERTY(QString name MEMBER name)
  Q_PROPERTY(QString subtitle MEMBER subtitle)
  Q_PROPERTY(QString tooltip MEMBER tooltip)
  Q_PROPERTY(bool current MEMBER current)
  Q_PROPERTY(bool copied MEMBER copied)
  Q_PROPERTY(QString copiedTooltip MEMBER copiedTooltip)
  Q_PROPERTY(QString copiedSecondLine MEMBER copiedSecondLine)
  Q_PROPERTY(bool hasDeviceLine MEMBER hasDeviceLine)
  Q_PROPERTY(QString deviceTitle MEMBER deviceTitle)
  Q_PROPERTY(QString deviceTooltip MEMBER deviceTooltip)

 public:
  QString icon;  // "sdcard", "folder" or "externaldrive"
  QString name;
  QString subtitle;
  QString tooltip;       // the full path
  bool current = false;  // shows "当前数据源"
  bool copied = false;   // shows "此卡内容已拷贝"
  QString copiedTooltip;
  QString copiedSecondLine;  // empty: no second line
  bool hasDeviceLine = false;
  QString deviceTitle;
  QString deviceTooltip;

  friend bool operator==(const SourceCardView&, const SourceCardView&) = default;
};

// The second badge line for a match; empty when a hashed whole-card match needs none.
QString copiedSecondLine(const CardCopyMatch& match);

SourceCardView sourceCard(const SourceItem& item, const QString& subtitle, const QString& selectedSource,
                          const std::map<std::string, CardCopyMatch>& cardCopyMatches,
                          const std::map<std::string, DeviceRecognition>& deviceRecognitions);

}  // namespace Quillmere

Q_DECLARE_METATYPE(Quillmere::SourceCardView)
