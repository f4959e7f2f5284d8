// The window's presenters over one model, made once by the entry (or a test) before the QML
// engine loads the window; the QML singletons hand these instances out. Main thread.
#pragma once

#include <QJSEngine>

#include <filesystem>
#include <functional>
#include <memory>

#include "Views/LoginItem.h"

namespace Quillmere {

class StorrowModel;
class UserDefaults;
class SoundPlayer;
class Theme;
class Shell;
class Preferences;
class Guide;

struct ViewServices {
  StorrowModel* model = nullptr;
  UserDefaults* defaults = nullptr;
  SoundPlayer* sounds = nullptr;
  LoginItem* loginItem = nullptr;
  std::function<void(const std::filesystem::path&)> reveal;
  std::function<void()> quit;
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

 private:
  ViewServices services_;
  std::unique_ptr<Theme> theme_;
  std::unique_ptr<Shell> shell_;
  std::unique_ptr<Preferences> preferences_;
  std::unique_ptr<Guide> guide_;
};

}  // namespace Quillmere
