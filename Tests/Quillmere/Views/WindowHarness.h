// The window over a model in a temporary state folder: the model's fakes at the platform
// seams, a login item that answers as told, the presenters, and the QML window loaded
// offscreen with every QML warning collected.
#pragma once

#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Model/LoginItem.h"
#include "ModelHarness.h"
#include "Runner/JobRunner.h"
#include "Views/Shell/WindowPresenters.h"

namespace ViewsTesting {

class FakeLoginItem : public Quillmere::LoginItem {
 public:
  Status current = Status::notRegistered;
  // The failure the next setEnabled reports (the status then stays as it is).
  std::optional<std::string> failure;
  int calls = 0;

  Status status() const override { return current; }
  std::optional<std::string> setEnabled(bool on) override {
    ++calls;
    if (failure) return failure;
    current = on ? Status::enabled : Status::notRegistered;
    return std::nullopt;
  }
};

// Collects warnings, criticals and fatal messages while alive.
class MessageCollector {
 public:
  MessageCollector();
  ~MessageCollector();
  QStringList messages() const;
};

// What a test may put at the seams beyond the model harness's own fakes; unset ones keep the
// harness's defaults (no eject service, the system's steady clock).
struct WindowSeams {
  std::shared_ptr<Quillmere::VolumeEjector> ejector;
  // The progress meter's clock, called on the runner's worker thread.
  std::function<std::chrono::steady_clock::time_point()> steadyNow;
};

struct WindowHarness {
  ModelTesting::ModelHarness base;
  std::unique_ptr<Quillmere::StorrowModel> model;
  FakeLoginItem loginItem;
  // The real runner with its default worker thread; the application's end is counted.
  std::unique_ptr<Quillmere::JobRunner> runner;
  int runnerTerminations = 0;
  std::vector<std::filesystem::path> revealed;
  std::vector<QUrl> openedFolders;
  int quitRequests = 0;
  // What a quit request does beyond being counted (the application's quit rules, say).
  std::function<void()> onQuit;
  std::unique_ptr<Quillmere::WindowPresenters> presenters;
  std::unique_ptr<QQmlApplicationEngine> engine;
  QQuickWindow* window = nullptr;

  // prepare, when given, writes into the state folder before the model starts over it.
  explicit WindowHarness(const std::function<void(const std::filesystem::path& stateFolder)>& prepare = {},
                         const WindowSeams& seams = {});
  ~WindowHarness();
  // Loads Main.qml and shows the window; false when it did not load.
  bool load();
  // Makes the folder `name` below the temporary folder the one destination; returns its path.
  std::filesystem::path useOneDestination(const std::string& name = "out");
};

}  // namespace ViewsTesting
