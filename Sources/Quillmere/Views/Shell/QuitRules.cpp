#include "Views/Shell/QuitRules.h"

#include "Model/StorrowModel.h"
#include "Runner/JobRunner.h"

namespace Quillmere {

QuitRules::QuitRules(StorrowModel& model, Hooks hooks, QObject* parent)
    : QObject(parent), model_(model), hooks_(std::move(hooks)) {
  connect(&model_, &StorrowModel::busyChanged, this, &QuitRules::busyChanged);
}

QuitRules::Hooks QuitRules::forRunner(JobRunner& runner, std::function<QuitAnswer()> ask,
                                      std::function<void()> terminate) {
  return Hooks{std::move(ask), [&runner] { runner.stop(); }, std::move(terminate)};
}

void QuitRules::requestQuit() {
  if (!model_.busy()) {
    hooks_.terminate();
    return;
  }
  if (hooks_.ask() != QuitAnswer::stopAndQuit) return;
  model_.setQuitWhenFinished(true);
  quitting_ = true;
  hooks_.stopJob();
  // The job may have ended while the question was open (or the stop finished it at once):
  // nothing is left to wait for.
  // (When the stop itself ended the job, busyChanged has already quit.)
  if (quitting_ && !model_.busy()) {
    quitting_ = false;
    model_.setQuitWhenFinished(false);
    hooks_.terminate();
  }
}

void QuitRules::busyChanged() {
  if (!quitting_ || model_.busy()) return;
  // The job runner's end of the job sees quitWhenFinished too and switches the queue off;
  // ending here as well covers a job that finishes without the runner's end step.
  quitting_ = false;
  hooks_.terminate();
}

}  // namespace Quillmere
