// Quitting: at once while no job runs or waits; otherwise the user is asked, and "stop the
// job and quit" stops it and quits as soon as nothing is busy any more. Main thread.
#pragma once

#include <QObject>

#include <functional>

namespace Quillmere {

class JobRunner;
class StorrowModel;

enum class QuitAnswer { keepCopying, stopAndQuit };

class QuitRules : public QObject {
  Q_OBJECT

 public:
  struct Hooks {
    // Asks "拷贝仍在进行" with its two buttons (modal).
    std::function<QuitAnswer()> ask;
    // Stops the running or waiting job (the job runner's stop).
    std::function<void()> stopJob;
    // Ends the application.
    std::function<void()> terminate;
  };

  QuitRules(StorrowModel& model, Hooks hooks, QObject* parent = nullptr);

  // The application's hooks: the question as given, the job runner's stop and the end. The
  // stop ends the running or waiting job only: queued jobs stay queued for the next start.
  static Hooks forRunner(JobRunner& runner, std::function<QuitAnswer()> ask, std::function<void()> terminate);

  // The quit command (Ctrl+Q, the session ending).
  void requestQuit();

 private:
  void busyChanged();

  StorrowModel& model_;
  Hooks hooks_;
  // Set once the user chose to stop and quit; a job that ended in between must not leave the
  // wish standing for a later job.
  bool quitting_ = false;
};

}  // namespace Quillmere
