// The desktop's colour scheme from the XDG desktop portal
// (org.freedesktop.portal.Settings, "org.freedesktop.appearance" "color-scheme": 1 dark,
// 2 light), followed through SettingChanged. Without a portal the scheme is unknown, which
// the window shows as light. Main thread.
#pragma once

#include <QDBusConnection>
#include <QDBusVariant>
#include <QObject>

#include "Model/SystemScheme.h"

namespace Quillmere {

// The portal's value (possibly wrapped in variants) as a scheme.
SystemScheme schemeFromPortalValue(const QVariant& value);

class PortalAppearance : public QObject {
  Q_OBJECT

 public:
  explicit PortalAppearance(QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);

  SystemScheme scheme() const { return scheme_; }

 signals:
  void schemeChanged(Quillmere::SystemScheme scheme);

 private slots:
  void settingChanged(const QString& group, const QString& key, const QDBusVariant& value);

 private:
  QDBusConnection bus_;
  SystemScheme scheme_ = SystemScheme::unknown;
};

}  // namespace Quillmere
