// The application's entry: one QApplication (dialogs and panels are widgets), the state
// folder's lock or the hand-off to the copy that holds it, the model, the job runner, the window's
// presenters and the QML window.
#include <QtQml/qqmlextensionplugin.h>
#include <QApplication>
#include <QDesktopServices>
#include <QFont>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtPlugin>

#include <cstdio>
#include <memory>
#include <variant>

#include "Model/StorrowModel.h"
#include "Platform/FileManagerReveal.h"
#include "Platform/InstanceChannel.h"
#include "Platform/LinuxServices.h"
#include "Platform/PlatformTexts.h"
#include "Platform/PortalAppearance.h"
#include "Platform/QtAlerts.h"
#include "Platform/QtTranslations.h"
#include "Platform/StateFolderLock.h"
#include "Platform/XdgAutostartLoginItem.h"
#include "Runner/JobRunner.h"
#include "Views/Shell/QuitRules.h"
#include "Views/Shell/WindowPresenters.h"
#include "Views/Theme/Theme.h"

Q_IMPORT_QML_PLUGIN(Quillmere_ViewsPlugin)

using namespace Quillmere;

int main(int argc, char** argv) {
  // The launcher's token for raising a window; a second start passes it on to the first.
  const QByteArray activationToken = qgetenv("XDG_ACTIVATION_TOKEN");
  QQuickStyle::setStyle(QStringLiteral("Fusion"));
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Fennoway"));
  QApplication::setDesktopFileName(QStringLiteral("com.keddrin.pellamore"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/qt/qml/Quillmere/Views/images/BrandIcon.png")));
  QApplication::setFont(QFont(Theme::uiFont()));
  // Closing the window leaves the application (and a running job) going.
  QApplication::setQuitOnLastWindowClosed(false);
  installQtTranslations();

  ModelServices services = linuxModelServices();

  // One copy per state folder; a second start hands "show the window" (and its activation
  // token) to the first.
  std::unique_ptr<StateFolderLock> lock;
  std::unique_ptr<InstanceChannel> channel;
  if (auto folder = services.defaultStateDirectory ? services.defaultStateDirectory() : std::nullopt) {
    auto acquired = StateFolderLock::acquire(*folder);
    if (auto* refusal = std::get_if<std::string>(&acquired)) {
      if (InstanceChannel::handOff(*folder, activationToken)) return 0;
      // Started from the menu or by the card watcher there is no terminal to read: the
      // reason is shown in a window too.
      std::fprintf(stderr, "%s\n", refusal->c_str());
      QtAlerts::showStartRefusal(QString::fromStdString(*refusal));
      return 1;
    }
    lock = std::move(std::get<std::unique_ptr<StateFolderLock>>(acquired));
    channel = std::make_unique<InstanceChannel>(*folder);
  }

  StorrowModel model(services, std::nullopt, true);
  // Without its channel the window still works; a second start then cannot raise it.
  if (channel && !channel->listening()) {
    QString failure = QString::fromUtf8(PlatformTexts::channelFailed) + channel->errorString();
    std::fprintf(stderr, "%s\n", failure.toLocal8Bit().constData());
    model.setMessage(failure);
  }
  XdgAutostartLoginItem loginItem = XdgAutostartLoginItem::forCurrentUser();

  // Destroyed before the model: cancels a running job and joins its worker.
  JobRunner runner(model, linuxRunnerServices(model));

  QuitRules quitRules(
      model,
      QuitRules::forRunner(
          runner, [] { return QtAlerts::confirmStopAndQuit() ? QuitAnswer::stopAndQuit : QuitAnswer::keepCopying; },
          [] { QCoreApplication::quit(); }));

  WindowPresenters presenters({&model, &runner, services.defaults.get(), services.sounds.get(), &loginItem,
                               revealInFileManager, [&quitRules] { quitRules.requestQuit(); },
                               [](const QUrl& folder) { QDesktopServices::openUrl(folder); }});
  PortalAppearance portal;
  presenters.theme().setSystemScheme(portal.scheme());
  QObject::connect(&portal, &PortalAppearance::schemeChanged, &presenters.theme(), &Theme::setSystemScheme);

  QQmlApplicationEngine engine;
  engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
  engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Quillmere/Views/Main.qml")));
  if (engine.rootObjects().isEmpty()) return 1;
  auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
  if (!window) return 1;
  window->show();

  if (channel)
    QObject::connect(channel.get(), &InstanceChannel::showRequested, window, [window](const QByteArray& token) {
      // Showing a hidden window asks for its activation too: the token is there for both.
      activateWithToken(token, [window] {
        window->show();
        window->raise();
        window->requestActivate();
      });
    });

  return application.exec();
}
