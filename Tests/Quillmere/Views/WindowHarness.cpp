/*
 * Puts a real model, job runner and presenters over a temporary state folder and shows the QML
 * window on top, with a message handler that gathers Qt's warnings on the side. The constructor
 * builds upwards from the model, as the runner takes the model and the presenters take both.
 * load() then adds the engine and window, and the destructor takes the layers down from the top.
 * What the window asks of the outside world arrives through callbacks that count or store it in
 * the harness.
 */
#include "WindowHarness.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>

namespace ViewsTesting {

namespace {
// Guards collected, because Qt runs the handler on whichever thread logs.
QMutex mutex;
QStringList collected;
QtMessageHandler previous = nullptr;

void collect(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg) {
    // The lock ends with this block, so the earlier handler runs without it.
    QMutexLocker lock(&mutex);
    collected.append(text);
  }
  if (previous) previous(type, context, text);
}
}  // namespace

// The list is shared by the whole process, so a new collector empties what an earlier one left.
MessageCollector::MessageCollector() {
  QMutexLocker lock(&mutex);
  collected.clear();
  previous = qInstallMessageHandler(collect);
}

MessageCollector::~MessageCollector() { qInstallMessageHandler(previous); }

QStringList MessageCollector::messages() const {
  QMutexLocker lock(&mutex);
  return collected;
}

WindowHarness::WindowHarness(const std::function<void(const std::filesystem::path&)>& prepare,
                             const WindowSeams& seams) {
  if (prepare) {
    std::filesystem::create_directories(base.state());
    prepare(base.state());
  }
  auto services = base.services();
  // Must be set before the model is built, since the model receives these services in its
  // constructor.
  if (seams.ejector) services.ejector = seams.ejector;
  model = std::make_unique<Quillmere::StorrowModel>(services, base.state(), false);
  auto runnerServices = Quillmere::defaultRunnerServices(*model);
  if (seams.steadyNow) runnerServices.steadyNow = seams.steadyNow;
  runnerServices.terminate = [this] { ++runnerTerminations; };
  runner = std::make_unique<Quillmere::JobRunner>(*model, std::move(runnerServices));
  presenters = std::make_unique<Quillmere::WindowPresenters>(
      Quillmere::ViewServices{model.get(), runner.get(), base.defaults.get(), base.sounds.get(), &loginItem,
                              [this](const std::filesystem::path& path) { revealed.push_back(path); },
                              [this] {
                                ++quitRequests;
                                if (onQuit) onQuit();
                              },
                              [this](const QUrl& folder) { openedFolders.push_back(folder); }});
}

WindowHarness::~WindowHarness() {
  // The engine owns the window, so this pointer is dead after the reset below.
  if (window) window->close();
  engine.reset();
  // The scene graph frees its textures and images through deferred deletes.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
  presenters.reset();
  runner.reset();
}

std::filesystem::path WindowHarness::useOneDestination(const std::string& name) {
  const auto folder = base.temp / name;
  std::filesystem::create_directories(folder);
  auto settings = model->settings();
  settings.targets = {{folder.string()}};
  model->setSettings(settings);
  return folder;
}

bool WindowHarness::load() {
  engine = std::make_unique<QQmlApplicationEngine>();
  engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
  engine->load(QUrl(QStringLiteral("qrc:/qt/qml/Quillmere/Views/Main.qml")));
  if (engine->rootObjects().isEmpty()) return false;
  window = qobject_cast<QQuickWindow*>(engine->rootObjects().first());
  if (!window) return false;
  window->show();
  return true;
}

}  // namespace ViewsTesting
