// The hand-off to the companion photo-selection application: found by its desktop-file id in
// the applications folders, started from its Exec line with the field codes removed and no
// shell in between; when it is not installed, the alert to show (its download address must be
// an https address with a host, or the alert says none is provided). Main thread only.
#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace Quillmere {

struct DesktopLaunch {
  QString program;
  QStringList arguments;

  friend bool operator==(const DesktopLaunch&, const DesktopLaunch&) = default;
};

// The program and arguments of a desktop entry file's [Desktop Entry] group. None when the file
// cannot be read, is hidden ("Hidden=true": the user removed it), is not an application or has no
// usable Exec line.
std::optional<DesktopLaunch> readDesktopLaunch(const QString& desktopFile);

// The first "<folder>/<id>" that exists, in folder order; none when no folder has it.
std::optional<QString> findDesktopFile(const QString& desktopId, const QStringList& folders);

struct CompanionAlert {
  Q_GADGET
  Q_PROPERTY(QString message MEMBER message)
  Q_PROPERTY(QString informative MEMBER informative)
  Q_PROPERTY(QStringList buttons MEMBER buttons)
  Q_PROPERTY(QString downloadAddress MEMBER downloadAddress)

 public:
  QString message;
  QString informative;
  QStringList buttons;      // in order; the first one opens downloadAddress when it is set
  QString downloadAddress;  // empty: the single-button form

  friend bool operator==(const CompanionAlert&, const CompanionAlert&) = default;
};

// The alert for a companion that is not installed, for a download address.
CompanionAlert companionMissingAlert(const QString& downloadAddress);

struct CompanionOutcome {
  enum class Kind { launched, launchFailed, missing };
  Kind kind = Kind::missing;
  QString error;                // launchFailed: the system's text
  CompanionAlert missingAlert;  // missing
};

// Starts a program detached from this process without a shell; the error text when it cannot.
using ProgramStarter = std::function<std::optional<QString>(const DesktopLaunch&)>;
std::optional<QString> startDetachedProgram(const DesktopLaunch& launch);

// Looks the companion up in `folders` (the applications folders when empty) and starts it.
CompanionOutcome openCompanion(const QStringList& folders = {}, const ProgramStarter& start = startDetachedProgram);

}  // namespace Quillmere

Q_DECLARE_METATYPE(Quillmere::CompanionAlert)
