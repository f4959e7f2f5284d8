/*
 * Presents the window frame to QML by turning the command, navigation and text tables into maps
 * and lists, and by passing user actions on to StorrowModel or to the two hooks. QML gets a
 * command's id from menus() or commands() and hands it back to perform(), which looks it up in the
 * same shellCommands() table. Counts are computed from the model when read, and countsChanged
 * tells QML when to read them again. Reveal and quit go through hooks that may be unset, in which
 * case nothing happens.
 */
#include "Views/Shell/Shell.h"

#include <QCoreApplication>
#include <QMetaObject>

#include "Model/PathText.h"
#include "Model/StorrowModel.h"
#include "Views/Shell/DropRules.h"
#include "Views/Shell/ShellCommands.h"
#include "Views/Shell/ShellTexts.h"
#include "Views/Shell/WindowPresenters.h"

namespace Quillmere {

namespace T = ShellTexts;

namespace {

QString text(const char* value) { return QString::fromUtf8(value); }

// Shared by menus() and commands(), so an entry has the same keys in both; its id is what
// perform() expects.
QVariantMap commandEntry(const ShellCommand& command) {
  return {{"id", QString::fromLatin1(command.id)},
          {"menu", text(command.menu)},
          {"title", text(command.title)},
          {"shortcutLabel", QString::fromLatin1(command.shortcut)}};
}

}  // namespace

Shell::Shell(StorrowModel& model, Hooks hooks, QObject* parent)
    : QObject(parent), model_(model), hooks_(std::move(hooks)) {
  // One signal serves both counts: sources come from the source list, targets from the settings,
  // so a change of either has QML read both again.
  connect(&model_, &StorrowModel::sourcesChanged, this, &Shell::countsChanged);
  connect(&model_, &StorrowModel::settingsChanged, this, &Shell::countsChanged);
  // Each newly selected preview file has its media information read (selecting the same file
  // again changes nothing, so reads nothing).
  connect(&model_, &StorrowModel::selectedFileChanged, this, [this] { model_.inspectFile(); });
}

Shell* Shell::create(QQmlEngine*, QJSEngine*) { return WindowPresenters::expose(&WindowPresenters::current().shell()); }

QString Shell::releaseVersion() {
  // The version properties are CONSTANT for QML, so the application version must be set before QML
  // first reads them.
  QString version = QCoreApplication::applicationVersion();
  return version.isEmpty() ? text(T::defaultVersion) : version;
}

QVariantMap Shell::texts() const {
  QString version = releaseVersion();
  QVariantMap texts{
      {"productChinese", text(T::productChinese)},
      {"productCaption", text(T::productCaption)},
      {"preferencesSubtitle", text(T::productChinese) + " " + version + text(T::preferencesSubtitleSuffix)},
      {"helpSubtitle", text(T::helpSubtitlePrefix) + version + text(T::helpSubtitleSuffix)},
      {"updatesCaption", text(T::productCaption)},
      {"currentVersionTitle", text(T::currentVersionPrefix) + version},
  };
  // Adds the remaining window texts by their own keys, next to the ones composed with the version
  // above.
  insertKeyedTexts(texts, T::windowTexts);
  return texts;
}

QVariantList Shell::menus() const {
  QVariantList list;
  for (const char* menu : shellMenus()) {
    QVariantList items;
    // This compares pointers, so a command's menu must be the very pointer that shellMenus()
    // holds. Items keep the order of shellCommands(), and a menu without commands still appears,
    // with an empty list.
    for (const ShellCommand& command : shellCommands())
      if (command.menu == menu) items.append(commandEntry(command));
    list.append(QVariantMap{{"title", text(menu)}, {"items", items}});
  }
  return list;
}

QVariantList Shell::commands() const {
  QVariantList list;
  // Tests the first character: a command without a shortcut carries an empty text, never null, and
  // is left out here while menus() still lists it.
  for (const ShellCommand& command : shellCommands())
    if (*command.shortcut) list.append(commandEntry(command));
  return list;
}

QVariantList Shell::navigationRows() const {
  QVariantList list;
  // The namespace is spelled out because the member of the same name hides the free function. The
  // page goes to QML as a plain int.
  for (const NavigationRow& row : Quillmere::navigationRows())
    list.append(QVariantMap{{"title", text(row.title)},
                            {"symbol", QString::fromLatin1(row.symbol)},
                            {"page", int(row.page)},
                            {"shortcut", QString::fromLatin1(row.shortcutLabel)}});
  return list;
}

QVariantList Shell::headerLinks() const {
  QVariantList list;
  for (const HeaderLink& link : Quillmere::headerLinks())
    list.append(QVariantMap{{"title", text(link.title)}, {"page", int(link.page)}});
  return list;
}

QString Shell::versionLink() const {
  return text(T::versionLinkPrefix) + releaseVersion() + text(T::versionLinkSuffix);
}

QString Shell::sourceCount() const { return QString::number(model_.sources().size()) + text(T::sourceCountSuffix); }

// Counts the targets stored in the settings, whether or not they can be reached at the moment.
QString Shell::targetCount() const {
  return QString::number(model_.settings().targets.size()) + text(T::targetCountSuffix);
}

QString Shell::stateFolder() const { return model_.stateFolder(); }

QString Shell::stateFolderNote() const {
  return text(T::stateFolderIntro) + stateFolder() + QLatin1Char('\n') + text(T::reportsBelow);
}

QUrl Shell::brandImage() const { return QUrl(QStringLiteral("qrc:/qt/qml/Quillmere/Views/images/BrandIcon.png")); }

// The first command with this id wins. Its target is either a page, which is only shown, or an
// action, which is run by the switch below.
bool Shell::perform(const QString& id) {
  for (const ShellCommand& command : shellCommands()) {
    if (id != QLatin1String(command.id)) continue;
    if (const auto* page = std::get_if<WorkspacePage>(&command.target)) {
      model_.setPage(*page);
      return true;
    }
    // Reached only when the target is not a page; std::get throws if it holds no ShellAction
    // either.
    switch (std::get<ShellAction>(command.target)) {
      case ShellAction::chooseSource: model_.chooseSource(); break;
      case ShellAction::chooseDestination: model_.chooseDestination(); break;
      case ShellAction::refreshVolumes: model_.refreshVolumes(true); break;
      case ShellAction::quit:
        // Quitting during a job asks in a window of its own with its own event loop: asked
        // from inside the menu's handler, it would keep the menu open behind the question.
        QMetaObject::invokeMethod(
            this,
            [this] {
              if (hooks_.quit) hooks_.quit();
            },
            Qt::QueuedConnection);
        // The quit hook has not run yet at this point: perform() returns first, and the event loop
        // delivers the call later, or drops it if this object is gone by then.
        break;
    }
    // True means the id was found, not that the action succeeded or that the user went through
    // with it.
    return true;
  }
  return false;
}

void Shell::revealStateFolder() {
  if (hooks_.reveal) hooks_.reveal(model_.stateURL());
}

// An empty path is ignored, so the hook is never asked to show nothing.
void Shell::reveal(const QString& path) {
  if (hooks_.reveal && !path.isEmpty()) hooks_.reveal(fsPath(path));
}

// Without the namespace this would call itself, as the member hides the free function.
bool Shell::acceptsDrop(const QList<QUrl>& urls) const { return Quillmere::acceptsDrop(urls); }

bool Shell::drop(const QList<QUrl>& urls) {
  auto paths = droppedLocalPaths(urls);
  if (paths.empty()) return false;
  for (const auto& path : paths) model_.addSource(path);
  model_.setPage(WorkspacePage::Ingest);
  return true;
}

}  // namespace Quillmere
