// The window's colours for QML: the nine roles resolved for the current appearance, which
// follows the stored choice and the desktop's colour scheme. The same palette is given to
// the QApplication so that dialogs and panels follow dark mode. Main thread.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QPalette>
#include <QVariantList>

#include "Views/Theme/ThemePalette.h"

class QQmlEngine;
class QJSEngine;

namespace Quillmere {

class UserDefaults;

class Theme : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(bool dark READ dark NOTIFY paletteChanged)
  Q_PROPERTY(QString appearance READ appearance WRITE setAppearance NOTIFY appearanceChanged)
  // The choice the picker shows: the stored value, "system" for a damaged one.
  Q_PROPERTY(QString appearanceChoice READ appearanceChoice NOTIFY appearanceChanged)
  Q_PROPERTY(QVariantList appearances READ appearances CONSTANT)
  Q_PROPERTY(QColor background READ background NOTIFY paletteChanged)
  Q_PROPERTY(QColor sidebar READ sidebar NOTIFY paletteChanged)
  Q_PROPERTY(QColor panel READ panel NOTIFY paletteChanged)
  Q_PROPERTY(QColor raised READ raised NOTIFY paletteChanged)
  Q_PROPERTY(QColor line READ line NOTIFY paletteChanged)
  Q_PROPERTY(QColor accent READ accent NOTIFY paletteChanged)
  Q_PROPERTY(QColor muted READ muted NOTIFY paletteChanged)
  Q_PROPERTY(QColor text READ text NOTIFY paletteChanged)
  Q_PROPERTY(QColor onAccent READ onAccent NOTIFY paletteChanged)
  // Error lines (a failed switch of the login item), in both appearances.
  Q_PROPERTY(QColor errorText READ errorText CONSTANT)
  // The desktop's standard orange of cautions (a missing destination, quick mode's note).
  Q_PROPERTY(QColor caution READ caution NOTIFY paletteChanged)
  Q_PROPERTY(QString uiFont READ uiFont CONSTANT)
  Q_PROPERTY(QString symbolFont READ symbolFont CONSTANT)

 public:
  explicit Theme(UserDefaults& defaults, QObject* parent = nullptr);
  static Theme* create(QQmlEngine*, QJSEngine*);

  bool dark() const { return dark_; }
  // The stored text as it is (a damaged value is kept and followed as "system").
  QString appearance() const;
  void setAppearance(const QString& value);
  QString appearanceChoice() const;
  QVariantList appearances() const;
  void setSystemScheme(SystemScheme scheme);
  SystemScheme systemScheme() const { return system_; }

  QColor background() const { return color(ThemeRole::background); }
  QColor sidebar() const { return color(ThemeRole::sidebar); }
  QColor panel() const { return color(ThemeRole::panel); }
  QColor raised() const { return color(ThemeRole::raised); }
  QColor line() const { return color(ThemeRole::line); }
  QColor accent() const { return color(ThemeRole::accent); }
  QColor muted() const { return color(ThemeRole::muted); }
  QColor text() const { return color(ThemeRole::text); }
  QColor onAccent() const { return color(ThemeRole::onAccent); }
  QColor color(ThemeRole role) const { return themeColor(role, dark_); }
  static QColor errorText() { return QColor(Qt::red); }
  QColor caution() const { return dark_ ? QColor(255, 159, 10) : QColor(255, 149, 0); }
  // A colour by the role name a presenter gives ("accent", "muted", "text", "orange", the caution orange); the
  // text colour for any other name.
  Q_INVOKABLE QColor roleColor(const QString& name) const;
  static QString uiFont();
  static QString symbolFont();

  // The widgets' and controls' palette for the current appearance.
  QPalette palette() const;

 signals:
  void paletteChanged();
  void appearanceChanged();

 private:
  void resolve();

  UserDefaults& defaults_;
  SystemScheme system_ = SystemScheme::unknown;
  bool dark_ = false;
};

}  // namespace Quillmere
