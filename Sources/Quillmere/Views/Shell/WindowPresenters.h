// The window's presenters over one model, made once by the entry (or a test) before the QML
// engine loads the window; the QML singletons hand these instances out. Main thread.
#pragma once

#include <QJSEngine>
#include <QUrl>

#include <filesystem>
#include <functional>
#include <memory>

#include "Model/LoginItem.h"

namespace Quillmere {

class StorrowModel;
class UserDefaults;
class SoundPlayer;
class Theme;
class Shell;
class Preferences;
class Guide;
class JobRunner;
class TargetStatusModel;
class WorkbenchPresenter;
class SourceSelectionState;
class PreviewLoader;
class QueuePage;
class HistoryPage;
class WorkflowPage;

struct ViewServices {
  StorrowModel* model = nullptr;
  JobRunner* runner = nullptr;
  UserDefaults* defaults = nullptr;
  SoundPlayer* sounds = nullptr;
  LoginItem* loginItem = nullptr;
  std::function<void(const std::filesystem::path&)> reveal;
  std::function<void()> quit;
  // Opens a folder in the file manager (the history page's report folder), or a file with the
  // desktop's default application for it (the preview window).
  std::function<void(const QUrl&)> openFolder;
};

class WindowPresenters {
 public:
  explicit WindowPresenters(ViewServices services);
  ~WindowPresenters();
  WindowPresenters(const WindowPresenters&) = delete;
  WindowPresenters& operator=(const WindowPresenters&) = delete;

  // The live set; only one exists at a time.
  static WindowPresenters& current();
  // Keeps the engine from taking ownership of a presenter it is handed.
  template <typename T>
  static T* expose(T* object) {
    QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    return object;
  }

  StorrowModel& model() { return *services_.model; }
  Theme& theme() { return *theme_; }
  Shell& shell() { return *shell_; }
  Preferences& preferences() { return *preferences_; }
  Guide& guide() { return *guide_; }
  JobRunner& runner() { return *services_.runner; }
  WorkbenchPresenter& workbench() { return *workbench_; }
  TargetStatusModel& targets() { return *targets_; }
  SourceSelectionState& selection() { return *selection_; }
  PreviewLoader& preview() { return *preview_; }
  QueuePage& queuePage() { return *queuePage_; }
  HistoryPage& historyPage() { return *historyPage_; }
  WorkflowPage& workflowPage() { return *workflowPage_; }

 private:
  ViewServices services_;
  std::unique_ptr<Theme> theme_;
  std::unique_ptr<Shell> shell_;
  std::unique_ptr<Preferences> preferences_;
  std::unique_ptr<Guide> guide_;
  std::unique_ptr<TargetStatusModel> targets_;
  std::unique_ptr<WorkbenchPresenter> workbench_;
  std::unique_ptr<SourceSelectionState> selection_;
  std::unique_ptr<PreviewLoader> preview_;
  std::unique_ptr<QueuePage> queuePage_;
  std::unique_ptr<HistoryPage> historyPage_;
  std::unique_ptr<WorkflowPage> workflowPage_;
};

}  // namespace Quillmere
