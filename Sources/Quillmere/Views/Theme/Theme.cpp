/*
 * Combines the stored appearance setting with the system's colour scheme into one dark or light
 * state and supplies the colours, fonts and palette for it. The setting is read from the user
 * defaults on each use, while the resolved state is cached in dark_. Changes to either input go
 * through resolve(), which signals only when the outcome differs.
 */
#include "Views/Theme/Theme.h"

#include <QGuiApplication>
#include <QVariantMap>

#include "Model/UserDefaults.h"
#include "Views/Shell/WindowPresenters.h"
#include "Views/Theme/SymbolTable.h"

namespace Quillmere {

Theme::Theme(UserDefaults& defaults, QObject* parent) : QObject(parent), defaults_(defaults) {
  dark_ = resolvesDark(appearance().toStdString(), system_);
}

Theme* Theme::create(QQmlEngine*, QJSEngine*) { return WindowPresenters::expose(&WindowPresenters::current().theme()); }

QString Theme::appearance() const {
  // Returns the stored text unchecked; appearanceChoice() is the one that maps an unknown value to
  // the system choice.
  return QString::fromStdString(defaults_.stringValue(appAppearanceKey).value_or(rawValue(AppAppearance::system)));
}

void Theme::setAppearance(const QString& value) {
  if (value == appearance()) return;
  // Stored before resolve() runs, because resolve() reads the setting back through appearance().
  defaults_.setString(appAppearanceKey, value.toStdString());
  emit appearanceChanged();
  resolve();
}

QString Theme::appearanceChoice() const {
  return QString::fromLatin1(
      rawValue(appAppearanceFromRaw(appearance().toStdString()).value_or(AppAppearance::system)));
}

QVariantList Theme::appearances() const {
  QVariantList list;
  for (AppAppearance appearance : allAppearances)
    list.append(QVariantMap{{"value", QString::fromLatin1(rawValue(appearance))},
                            {"label", QString::fromUtf8(label(appearance))}});
  return list;
}

void Theme::setSystemScheme(SystemScheme scheme) {
  system_ = scheme;
  resolve();
}

QString Theme::uiFont() { return QStringLiteral("Noto Sans CJK SC"); }

QColor Theme::roleColor(const QString& name) const {
  if (name == QLatin1String("accent")) return accent();
  if (name == QLatin1String("muted")) return muted();
  if (name == QLatin1String("orange")) return caution();
  // Any other name, including a misspelt one, gets the normal text colour without a warning.
  return text();
}

QString Theme::symbolFont() { return QString::fromLatin1(symbolFontFamily); }

QPalette Theme::palette() const {
  QPalette p;
  p.setColor(QPalette::Window, background());
  p.setColor(QPalette::WindowText, text());
  p.setColor(QPalette::Base, panel());
  p.setColor(QPalette::AlternateBase, raised());
  p.setColor(QPalette::Text, text());
  p.setColor(QPalette::Button, raised());
  p.setColor(QPalette::ButtonText, text());
  p.setColor(QPalette::BrightText, onAccent());
  p.setColor(QPalette::Highlight, accent());
  p.setColor(QPalette::HighlightedText, onAccent());
  p.setColor(QPalette::Link, accent());
  p.setColor(QPalette::LinkVisited, accent());
  p.setColor(QPalette::PlaceholderText, muted());
  p.setColor(QPalette::ToolTipBase, panel());
  p.setColor(QPalette::ToolTipText, text());
  p.setColor(QPalette::Light, panel());
  p.setColor(QPalette::Midlight, raised());
  p.setColor(QPalette::Mid, line());
  p.setColor(QPalette::Dark, line());
  p.setColor(QPalette::Shadow, line());
  QColor disabled = muted();
  // Must follow the calls above: setColor without a group writes all groups, the disabled one
  // included, and would undo these.
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(QPalette::Disabled, role, disabled);
  return p;
}

void Theme::resolve() {
  bool dark = resolvesDark(appearance().toStdString(), system_);
  if (dark == dark_) return;
  // Updated before the signal, so that slots reading the theme see the new state.
  dark_ = dark;
  emit paletteChanged();
}

}  // namespace Quillmere
