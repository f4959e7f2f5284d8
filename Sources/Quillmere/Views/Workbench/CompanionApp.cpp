/*
 * Finds the companion's desktop file, reads a program and arguments from it and passes them to a
 * starter function. openCompanion runs these steps in order and turns the result into one of three
 * outcomes: launched, failed with an error text, or missing with an alert. The folders and the
 * starter are parameters, so a caller can replace both.
 */
#include "Views/Workbench/CompanionApp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "DesktopEntries/DesktopEntryValue.h"
#include "DesktopEntries/ExecLine.h"
#include "Views/Workbench/WorkbenchTexts.h"

namespace Quillmere {

std::optional<DesktopLaunch> readDesktopLaunch(const QString& desktopFile) {
  QFile file(desktopFile);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const std::string text = file.readAll().toStdString();
  using DesktopEntries::desktopEntryValue;
  // A file without a Type key is refused as well, because an absent value differs from
  // "Application".
  if (desktopEntryValue(text, "Hidden") == "true" || desktopEntryValue(text, "Type") != "Application")
    return std::nullopt;
  const auto exec = desktopEntryValue(text, "Exec");
  const auto arguments = exec ? DesktopEntries::execArguments(*exec, DesktopEntries::FieldCodes::remove) : std::nullopt;
  if (!arguments) return std::nullopt;
  DesktopLaunch launch;
  // The first argument is the program itself; the loop below passes on the rest.
  launch.program = QString::fromStdString(arguments->front());
  for (auto argument = arguments->begin() + 1; argument != arguments->end(); ++argument)
    launch.arguments.append(QString::fromStdString(*argument));
  return launch;
}

std::optional<QString> findDesktopFile(const QString& desktopId, const QStringList& folders) {
  for (const auto& folder : folders) {
    const auto candidate = QDir(folder).filePath(desktopId);
    // The search ends at the first regular file, whatever it contains; a directory of that name is
    // passed over.
    if (QFileInfo(candidate).isFile()) return candidate;
  }
  return std::nullopt;
}

CompanionAlert companionMissingAlert(const QString& downloadAddress) {
  using namespace WorkbenchTexts;
  CompanionAlert alert;
  alert.message = QString::fromUtf8(companionMissing);
  const QUrl url(downloadAddress, QUrl::StrictMode);
  // An http address, or https without a host, falls to the single-button form, and downloadAddress
  // then stays empty.
  if (!downloadAddress.isEmpty() && url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty()) {
    alert.informative = QString::fromUtf8(companionDownloadInfo);
    alert.buttons = {QString::fromUtf8(companionDownload), QString::fromUtf8(companionCancel)};
    alert.downloadAddress = url.toString(QUrl::FullyEncoded);
  } else {
    alert.informative = QString::fromUtf8(companionNoAddress);
    alert.buttons = {QString::fromUtf8(companionUnderstood)};
  }
  return alert;
}

std::optional<QString> startDetachedProgram(const DesktopLaunch& launch) {
  QProcess process;
  process.setProgram(launch.program);
  process.setArguments(launch.arguments);
  // The started program reads end-of-file from its standard input instead of sharing this
  // process's input.
  process.setStandardInputFile(QProcess::nullDevice());
  if (process.startDetached()) return std::nullopt;
  return process.errorString();
}

CompanionOutcome openCompanion(const QStringList& folders, const ProgramStarter& start) {
  const auto searched =
      folders.isEmpty() ? QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation) : folders;
  CompanionOutcome outcome;
  const auto file = findDesktopFile(QString::fromUtf8(WorkbenchTexts::companionDesktopId), searched);
  // Only the first file found is read. If it is hidden or unusable the outcome is missing, even
  // when a later folder holds a usable one.
  const auto launch = file ? readDesktopLaunch(*file) : std::nullopt;
  if (!launch) {
    outcome.kind = CompanionOutcome::Kind::missing;
    outcome.missingAlert = companionMissingAlert(QString::fromUtf8(WorkbenchTexts::companionDownloadAddress));
    return outcome;
  }
  // The starter returns a text on failure and nothing on success, so a value here means the launch
  // failed.
  if (auto error = start(*launch)) {
    outcome.kind = CompanionOutcome::Kind::launchFailed;
    outcome.error = *error;
    return outcome;
  }
  outcome.kind = CompanionOutcome::Kind::launched;
  return outcome;
}

}  // namespace Quillmere
