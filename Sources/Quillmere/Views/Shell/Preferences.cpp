/*
 * Keeps the settings page in step with two stores. The sound preferences are read from
 * UserDefaults on each call and never cached; their setters write through and emit the shared
 * soundsChanged. The login item works the other way: status_ and error_ are copies that the
 * getters return, renewed by setCardLaunch() and, for the status alone, by refreshCardLaunch().
 * Until one of those runs, status_ is notRegistered whatever the system holds.
 */
#include "Views/Shell/Preferences.h"

#include <QGuiApplication>

#include "Model/SoundPlayer.h"
#include "Model/UserDefaults.h"
#include "Runner/TransferSound.h"
#include "Views/Shell/WindowPresenters.h"

namespace Quillmere {

// Needs an existing QGuiApplication, since qGuiApp is the sender. Passing this as the context ends
// the connection with the object.
Preferences::Preferences(UserDefaults& defaults, SoundPlayer& sounds, LoginItem& loginItem, QObject* parent)
    : QObject(parent), defaults_(defaults), sounds_(sounds), loginItem_(loginItem) {
  // The user may have changed the autostart folder while the application was in the background.
  connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive) refreshCardLaunch();
  });
}

Preferences* Preferences::create(QQmlEngine*, QJSEngine*) {
  return WindowPresenters::expose(&WindowPresenters::current().preferences());
}

bool Preferences::completionSoundEnabled() const {
  // A key that was never stored counts as on, so sounds play until the user switches them off.
  return defaults_.boolValue(TransferSound::completionEnabledKey).value_or(true);
}
void Preferences::setCompletionSoundEnabled(bool value) {
  defaults_.setBool(TransferSound::completionEnabledKey, value);
  emit soundsChanged();
}
bool Preferences::warningSoundEnabled() const {
  return defaults_.boolValue(TransferSound::warningEnabledKey).value_or(true);
}
void Preferences::setWarningSoundEnabled(bool value) {
  defaults_.setBool(TransferSound::warningEnabledKey, value);
  emit soundsChanged();
}
QString Preferences::completionSoundName() const {
  // The default name stands in only when no value is stored; the getter does not check a stored
  // name against completionSounds().
  return QString::fromStdString(
      defaults_.stringValue(TransferSound::completionNameKey).value_or(TransferSound::defaultCompletionSound));
}
void Preferences::setCompletionSoundName(const QString& value) {
  defaults_.setString(TransferSound::completionNameKey, value.toStdString());
  emit soundsChanged();
}
QString Preferences::warningSoundName() const {
  return QString::fromStdString(
      defaults_.stringValue(TransferSound::warningNameKey).value_or(TransferSound::defaultWarningSound));
}
void Preferences::setWarningSoundName(const QString& value) {
  defaults_.setString(TransferSound::warningNameKey, value.toStdString());
  emit soundsChanged();
}
QStringList Preferences::completionSounds() { return {"Glass", "Ping", "Hero"}; }
QStringList Preferences::warningSounds() { return {"Basso", "Sosumi", "Submarine"}; }

bool Preferences::cardLaunchOn() const {
  return status_ == LoginItem::Status::enabled || status_ == LoginItem::Status::requiresApproval;
}

void Preferences::preview(const QString& name) {
  // play() reports whether the name could be played, so a stored name that has no sound still
  // gives an audible answer.
  if (!sounds_.play(name.toStdString())) sounds_.beep();
}
void Preferences::previewCompletion() { preview(completionSoundName()); }
void Preferences::previewWarning() { preview(warningSoundName()); }

void Preferences::setCardLaunch(bool on) {
  auto failure = loginItem_.setEnabled(on);
  // A success clears the earlier error text.
  error_ = failure ? QString::fromStdString(*failure) : QString();
  // The status is read back rather than taken from the request: if switching on fails and the item
  // stays unregistered, cardLaunchOn remains false beside the error. The signal goes out in either
  // case, so QML reads the real state again.
  status_ = loginItem_.status();
  emit cardLaunchChanged();
}

void Preferences::refreshCardLaunch() {
  status_ = loginItem_.status();
  emit cardLaunchChanged();
}

}  // namespace Quillmere
