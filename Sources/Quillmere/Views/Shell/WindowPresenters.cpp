/*
 * Builds the window's presenters over one set of services, connects them to the job runner and the
 * theme, and publishes the finished set through a single pointer. The create functions at the end
 * are called by the QML engine and return members of that set, so the set has to exist before the
 * engine loads the window. Presenters hold plain pointers or references to the services, which
 * therefore must outlive the set.
 */
#include "Views/Shell/WindowPresenters.h"

#include <QApplication>

#include "Model/StorrowModel.h"
#include "Runner/JobRunner.h"
#include "Views/Controls/EnabledStateAccessible.h"
#include "Views/Shell/Guide.h"
#include "Views/Shell/PageSingletons.h"
#include "Views/Shell/Preferences.h"
#include "Views/Shell/Shell.h"
#include "Views/Shell/Store.h"
#include "Views/Theme/Theme.h"
#include "Views/Workbench/DestinationMounts.h"

namespace Quillmere {

namespace {
// Set as the constructor's last step and cleared when destruction starts, so current() does not
// return a half-built or half-destroyed set.
WindowPresenters* live = nullptr;

// Dialogs, panels and the controls share the theme's palette.
void applyPalette(const Theme& theme) {
  // Without an application object, or with a plain QCoreApplication, there is no GUI palette to
  // set and the call is skipped.
  if (QCoreApplication::instance() && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    QGuiApplication::setPalette(theme.palette());
}
}  // namespace

// The argument is moved into services_ first, so the body reads only the member. The model,
// runner, defaults, sounds and login item are dereferenced here and must not be null.
WindowPresenters::WindowPresenters(ViewServices services) : services_(std::move(services)) {
  Q_ASSERT(!live);
  installEnabledStateAccessibility();
  theme_ = std::make_unique<Theme>(*services_.defaults);
  shell_ = std::make_unique<Shell>(*services_.model, Shell::Hooks{services_.reveal, services_.quit});
  preferences_ = std::make_unique<Preferences>(*services_.defaults, *services_.sounds, *services_.loginItem);
  guide_ = std::make_unique<Guide>();
  targets_ = std::make_unique<TargetStatusModel>();
  targets_->setMountQuestions(destinationMountQuestions(*services_.model));
  // The workbench keeps a plain pointer to targets_. The header declares targets_ first, so it is
  // destroyed after the workbench; keep that order.
  workbench_ = std::make_unique<WorkbenchPresenter>(services_.model, targets_.get());
  {
    JobRunner* jobs = services_.runner;
    // The actions are matched by position, and the first two have the same signature, so swapping
    // them would still compile.
    workbench_->setActions(
        WorkbenchActions{[jobs] { jobs->enqueueSelectedSources(std::nullopt); }, [jobs] { jobs->runNextQueuedJob(); },
                         [jobs]() -> std::optional<QString> {
                           auto job = jobs->retryableJob();
                           return job ? std::optional(QString::fromStdString(job->id)) : std::nullopt;
                         },
                         [jobs](const QString& id) { jobs->resumeQueuedJob(id); }, services_.reveal});
    auto offerRetry = [jobs, workbench = workbench_.get()] {
      workbench->setHasRetryableJob(jobs->retryableJob().has_value());
    };
    // With the workbench as context object, the connection ends when the workbench is destroyed,
    // and the captured pointer is not used after that.
    QObject::connect(jobs, &JobRunner::retryableJobChanged, workbench_.get(), offerRetry);
    // The signal reports only later changes; this call picks up a job that is already retryable at
    // startup.
    offerRetry();
  }
  selection_ = std::make_unique<SourceSelectionState>();
  preview_ = std::make_unique<PreviewLoader>();
  preview_->setOpener(services_.openFolder);
  JobRunner* runner = services_.runner;
  // Resume, cancel and delete all take an id, so their order here is all that tells them apart.
  queuePage_ = std::make_unique<QueuePage>(
      *services_.model,
      QueueActions{[runner] { runner->runNextQueuedJob(); }, [runner] { runner->stopAll(); },
                   [runner] { runner->togglePause(); }, [runner](const QString& id) { runner->resumeQueuedJob(id); },
                   [runner](const QString& id) { runner->cancelQueuedJob(id); },
                   [runner](const QString& id) { runner->deleteQueuedJob(id); }});
  historyPage_ = std::make_unique<HistoryPage>(*services_.model, services_.openFolder);
  workflowPage_ = std::make_unique<WorkflowPage>(
      *services_.model, PresetActions{[runner](const QString& name) { runner->savePreset(name); },
                                      [runner](const QString& id) { runner->loadPreset(id); },
                                      [runner](const QString& id) { runner->deletePreset(id); }});
  // The window starts on another page; WorkflowPage.qml enters and leaves it.
  workflowPage_->leave();
  // Applied once by hand because paletteChanged fires only when the theme later switches between
  // dark and light.
  applyPalette(*theme_);
  QObject::connect(theme_.get(), &Theme::paletteChanged, theme_.get(),
                   [theme = theme_.get()] { applyPalette(*theme); });
  live = this;
}

WindowPresenters::~WindowPresenters() { live = nullptr; }

WindowPresenters& WindowPresenters::current() {
  if (!live) qFatal("The window's presenters are made before the QML engine loads the window");
  return *live;
}

StorrowModel* Store::create(QQmlEngine*, QJSEngine*) {
  return WindowPresenters::expose(&WindowPresenters::current().model());
}
JobRunner* Jobs::create(QQmlEngine*, QJSEngine*) {
  return WindowPresenters::expose(&WindowPresenters::current().runner());
}
WorkbenchPresenter* Workbench::create(QQmlEngine*, QJSEngine*) {
  return WindowPresenters::expose(&WindowPresenters::current().workbench());
}
SourceSelectionState* Selection::create(QQmlEngine*, QJSEngine*) {
  return WindowPresenters::expose(&WindowPresenters::current().selection());
}
PreviewLoader* Preview::create(QQmlEngine*, QJSEngine*) {
  return WindowPresenters::expose(&WindowPresenters::current().preview());
}
QueuePage* QueueView::create(QQmlEngine*, QJSEngine*) {
  return WindowPresenters::expose(&WindowPresenters::current().queuePage());
}
HistoryPage* HistoryView::create(QQmlEngine*, QJSEngine*) {
  return WindowPresenters::expose(&WindowPresenters::current().historyPage());
}
WorkflowPage* WorkflowView::create(QQmlEngine*, QJSEngine*) {
  return WindowPresenters::expose(&WindowPresenters::current().workflowPage());
}

}  // namespace Quillmere
