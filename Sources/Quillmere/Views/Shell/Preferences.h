// The settings page's presenter: the four sound preferences with their defaults, the sound
// previews and the card-launch login item (its switch, its error line). The appearance choice
// lives in Theme. Main thread.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QStringList>

#include "Model/LoginItem.h"

class QQmlEngine;
class QJSEngine;

namespace Quillmere {

class UserDefaults;
class SoundPlayer;

class Preferences : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(
      bool completionSoundEnabled READ completionSoundEnabled WRITE setCompletionSoundEnabled NOTIFY soundsChanged)
  Q_PROPERTY(bool warningSoundEnabled READ warningSoundEnabled WRITE setWarningSoundEnabled NOTIFY soundsChanged)
  Q_PROPERTY(QString completionSoundName READ completionSoundName WRITE setCompletionSoundName NOTIFY soundsChanged)
  Q_PROPERTY(QString warningSoundName READ warningSoundName WRITE setWarningSoundName NOTIFY soundsChanged)
  Q_PROPERTY(QStringList completionSounds READ completionSounds CONSTANT)
  Q_PROPERTY(QStringList warningSounds READ warningSounds CONSTANT)
  Q_PROPERTY(bool cardLaunchOn READ cardLaunchOn NOTIFY cardLaunchChanged)
  Q_PROPERTY(bool cardLaunchNeedsApproval READ cardLaunchNeedsApproval NOTIFY cardLaunchChanged)
  Q_PROPERTY(QString cardLaunchError READ cardLaunchError NOTIFY cardLaunchChanged)

 public:
  Preferences(UserDefaults& defaults, SoundPlayer& sounds, LoginItem& loginItem, QObject* parent = nullptr);
  static Preferences* create(QQmlEngine*, QJSEngine*);

  bool completionSoundEnabled() const;
  void setCompletionSoundEnabled(bool value);
  bool warningSoundEnabled() const;
  void setWarningSoundEnabled(bool value);
  QString completionSoundName() const;
  void setCompletionSoundName(const QString& value);
  QString warningSoundName() const;
  void setWarningSoundName(const QString& value);
  static QStringList completionSounds();
  static QStringList warningSounds();

  LoginItem::Status cardLaunchStatus() const { return status_; }
  // On while registered, and while a registration waits for approval.
  bool cardLaunchOn() const;
  bool cardLaunchNeedsApproval() const { return status_ == LoginItem::Status::requiresApproval; }
  QString cardLaunchError() const { return error_; }

  // Plays the chosen sound whether or not it is switched on; a name without a sound beeps.
  Q_INVOKABLE void previewCompletion();
  Q_INVOKABLE void previewWarning();
  // Registers or unregisters, keeps the failure's text until a later switch succeeds, and
  // reads the status back.
  Q_INVOKABLE void setCardLaunch(bool on);
  // Reads the status again (page shown, application activated); the error line stays.
  Q_INVOKABLE void refreshCardLaunch();

 signals:
  void soundsChanged();
  void cardLaunchChanged();

 private:
  void preview(const QString& name);

  UserDefaults& defaults_;
  SoundPlayer& sounds_;
  LoginItem& loginItem_;
  LoginItem::Status status_ = LoginItem::Status::notRegistered;
  QString error_;
};

}  // namespace Quillmere
