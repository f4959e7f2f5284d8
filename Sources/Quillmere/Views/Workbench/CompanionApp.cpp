#include "Views/Workbench/CompanionApp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "Views/Workbench/WorkbenchTexts.h"

namespace Quillmere {
namespace {

// The general escapes of a desktop entry value: \s \n \t \r \\ (others stay as they are, for
// the Exec quoting rules to read).
QString unescapeValue(const QString& value) {
  QString out;
  for (qsizetype i = 0; i < value.size(); ++i) {
    const QChar c = value[i];
    if (c != QLatin1Char('\\') || i + 1 == value.size()) {
      out += c;
      continue;
    }
    const QChar next = value[++i];
    if (next == QLatin1Char('s')) out += QLatin1Char(' ');
    else if (next == QLatin1Char('n')) out += QLatin1Char('\n');
    else if (next == QLatin1Char('t')) out += QLatin1Char('\t');
    else if (next == QLatin1Char('r')) out += QLatin1Char('\r');
    else if (next == QLatin1Char('\\')) out += QLatin1Char('\\');
    else {
      out += c;
      out += next;
    }
  }
  return out;
}

// An argument with its field codes taken out; none when the argument was a field code alone.
std::optional<QString> withoutFieldCodes(const QString& argument) {
  QString out;
  bool removed = false;
  for (qsizetype i = 0; i < argument.size(); ++i) {
    if (argument[i] != QLatin1Char('%') || i + 1 == argument.size()) {
      out += argument[i];
      continue;
    }
    const QChar code = argument[++i];
    if (code == QLatin1Char('%')) {
      out += QLatin1Char('%');
    } else {
      removed = true;  // %f %F %u %U %i %c %k and the deprecated %d %D %n %N %v %m
    }
  }
  if (removed && out.isEmpty()) return std::nullopt;
  return out;
}

}  // namespace

std::optional<QStringList> desktopExecArguments(const QString& exec) {
  QStringList arguments;
  QString current;
  bool inQuotes = false;
  bool started = false;
  auto finish = [&]() -> void {
    if (!started) return;
    if (auto argument = withoutFieldCodes(current)) arguments.append(*argument);
    current.clear();
    started = false;
  };
  for (qsizetype i = 0; i < exec.size(); ++i) {
    const QChar c = exec[i];
    if (inQuotes) {
      if (c == QLatin1Char('"')) {
        inQuotes = false;
      } else if (c == QLatin1Char('\\') && i + 1 < exec.size() &&
                 QStringLiteral("\"`$\\").contains(exec[i + 1])) {
        current += exec[++i];
      } else {
        current += c;
      }
      continue;
    }
    if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
      finish();
    } else if (c == QLatin1Char('"')) {
      inQuotes = true;
      started = true;
    } else {
      current += c;
      started = true;
    }
  }
  if (inQuotes) return std::nullopt;
  finish();
  if (arguments.isEmpty() || arguments.front().isEmpty()) return std::nullopt;
  return arguments;
}

std::optional<DesktopLaunch> readDesktopLaunch(const QString& desktopFile) {
  QFile file(desktopFile);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const auto lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
  bool inEntry = false;
  std::optional<QString> exec;
  QString type;
  bool hidden = false;
  for (auto line : lines) {
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    if (line.startsWith(QLatin1Char('#')) || line.trimmed().isEmpty()) continue;
    if (line.startsWith(QLatin1Char('['))) {
      inEntry = line == QLatin1String("[Desktop Entry]");
      continue;
    }
    if (!inEntry) continue;
    const auto equals = line.indexOf(QLatin1Char('='));
    if (equals < 0) continue;
    const auto key = line.left(equals).trimmed();
    const auto value = unescapeValue(line.mid(equals + 1).trimmed());
    if (key == QLatin1String("Exec") && !exec) exec = value;
    else if (key == QLatin1String("Type")) type = value;
    else if (key == QLatin1String("Hidden")) hidden = value == QLatin1String("true");
  }
  if (hidden || type != QLatin1String("Application") || !exec) return std::nullopt;
  auto arguments = desktopExecArguments(*exec);
  if (!arguments) return std::nullopt;
  DesktopLaunch launch;
  launch.program = arguments->takeFirst();
  launch.arguments = *arguments;
  return launch;
}

std::optional<QString> findDesktopFile(const QString& desktopId, const QStringList& folders) {
  for (const auto& folder : folders) {
    const auto candidate = QDir(folder).filePath(desktopId);
    if (QFileInfo(candidate).isFile()) return candidate;
  }
  return std::nullopt;
}

CompanionAlert companionMissingAlert(const QString& downloadAddress) {
  using namespace WorkbenchTexts;
  CompanionAlert alert;
  alert.message = QString::fromUtf8(companionMissing);
  const QUrl url(downloadAddress, QUrl::StrictMode);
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
  process.setStandardInputFile(QProcess::nullDevice());
  if (process.startDetached()) return std::nullopt;
  return process.errorString();
}

CompanionOutcome openCompanion(const QStringList& folders, const ProgramStarter& start) {
  const auto searched =
      folders.isEmpty() ? QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation) : folders;
  CompanionOutcome outcome;
  const auto file = findDesktopFile(QString::fromUtf8(WorkbenchTexts::companionDesktopId), searched);
  const auto launch = file ? readDesktopLaunch(*file) : std::nullopt;
  if (!launch) {
    outcome.kind = CompanionOutcome::Kind::missing;
    outcome.missingAlert = companionMissingAlert(QString::fromUtf8(WorkbenchTexts::companionDownloadAddress));
    return outcome;
  }
  if (auto error = start(*launch)) {
    outcome.kind = CompanionOutcome::Kind::launchFailed;
    outcome.error = *error;
    return outcome;
  }
  outcome.kind = CompanionOutcome::Kind::launched;
  return outcome;
}

}  // namespace Quillmere
