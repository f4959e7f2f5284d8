/*
 * Asks the desktop portal for the colour scheme once during construction, then follows it by
 * signal, with the last known value in scheme_. Both routes decode through schemeFromPortalValue.
 * Only a signal that changes the value emits schemeChanged; the first read is silent, so callers
 * fetch it with scheme().
 */
#include "Platform/PortalAppearance.h"

#include <QDBusMessage>

namespace Quillmere {

namespace {
constexpr const char* portalService = "org.freedesktop.portal.Desktop";
constexpr const char* portalPath = "/org/freedesktop/portal/desktop";
constexpr const char* settingsInterface = "org.freedesktop.portal.Settings";
constexpr const char* appearanceGroup = "org.freedesktop.appearance";
constexpr const char* colorSchemeKey = "color-scheme";
}  // namespace

SystemScheme schemeFromPortalValue(const QVariant& value) {
  // A variant inside a variant holding 1 is unwrapped twice and gives dark; 0, 3 or a value that
  // is no number gives unknown.
  QVariant inner = value;
  // ReadOne answers a variant; the older Read wraps it once more.
  for (int depth = 0; depth < 3 && inner.canConvert<QDBusVariant>() && inner.userType() == qMetaTypeId<QDBusVariant>();
       ++depth)
    inner = inner.value<QDBusVariant>().variant();
  bool ok = false;
  uint scheme = inner.toUInt(&ok);
  if (!ok) return SystemScheme::unknown;
  if (scheme == 1) return SystemScheme::dark;
  if (scheme == 2) return SystemScheme::light;
  return SystemScheme::unknown;
}

PortalAppearance::PortalAppearance(QDBusConnection bus, QObject* parent) : QObject(parent), bus_(std::move(bus)) {
  if (!bus_.isConnected()) return;
  // Subscribing comes before the first read, so a change made between the two is not missed.
  bus_.connect(portalService, portalPath, settingsInterface, "SettingChanged", this,
               SLOT(settingChanged(QString, QString, QDBusVariant)));
  for (const char* method : {"ReadOne", "Read"}) {
    auto call = QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, method);
    call << QString::fromLatin1(appearanceGroup) << QString::fromLatin1(colorSchemeKey);
    // Blocks the calling thread for up to two seconds per method; an error or an empty reply moves
    // on to the next one.
    QDBusMessage reply = bus_.call(call, QDBus::Block, 2000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) continue;
    scheme_ = schemeFromPortalValue(reply.arguments().first());
    break;
  }
}

void PortalAppearance::settingChanged(const QString& group, const QString& key, const QDBusVariant& value) {
  // The signal is sent for other settings too, so both group and key must match.
  if (group != QLatin1String(appearanceGroup) || key != QLatin1String(colorSchemeKey)) return;
  SystemScheme scheme = schemeFromPortalValue(value.variant());
  if (scheme == scheme_) return;
  scheme_ = scheme;
  emit schemeChanged(scheme);
}

}  // namespace Quillmere
