// The panel the ingest page shows while the scan has no files, and the message banner's icon.
// Pure; any thread.
#pragma once

#include <QMetaType>
#include <QString>

namespace Quillmere {

struct EmptyStateView {
  Q_GADGET
  Q_PROPERTY(QString symbol MEMBER symbol)
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(QString subtitle MEMBER subtitle)
  Q_PROPERTY(bool showButton MEMBER showButton)
  Q_PROPERTY(bool buttonEnabled MEMBER buttonEnabled)
  Q_PROPERTY(QString buttonTitle MEMBER buttonTitle)

 public:
  QString symbol;
  QString title;
  QString subtitle;  // may hold a line break
  bool showButton = false;
  bool buttonEnabled = false;
  QString buttonTitle;

  friend bool operator==(const EmptyStateView&, const EmptyStateView&) = default;
};

EmptyStateView ingestEmptyState(bool scanning, bool scanCompleted, bool busy);

struct BannerIcon {
  Q_GADGET
  Q_PROPERTY(QString symbol MEMBER symbol)
  Q_PROPERTY(bool accent MEMBER accent)

 public:
  QString symbol;       // "checkmark.circle" or "info.circle"
  bool accent = false;  // the theme's accent; otherwise the system orange

  friend bool operator==(const BannerIcon&, const BannerIcon&) = default;
};

BannerIcon bannerIcon(bool success);

}  // namespace Quillmere

Q_DECLARE_METATYPE(Quillmere::EmptyStateView)
Q_DECLARE_METATYPE(Quillmere::BannerIcon)
