// bench-runner-job: one job through the application's job runner, as the window starts it, and
// the time it takes from the start to the runner's idle state. Writes the job's engine
// configuration, so that bench/runner-vs-console can run the engine console with exactly the
// same one.
//
//   bench-runner-job STATE-FOLDER CONFIG-OUT SOURCE DESTINATION...
//
// The state folder is the model's (settings, queue, history and reports go there); it should be
// new. The job copies SOURCE with its folders kept, nothing sorted, into a folder "bench" of
// each destination, and verifies every copy by SHA-256. No sound is played.
#include <QCoreApplication>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <fstream>

#include "BenchJobSettings.h"
#include "Model/StorrowModel.h"
#include "Platform/LinuxServices.h"
#include "Runner/JobRunner.h"
#include "StorrowCore/CopyJson.h"

using namespace Quillmere;

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: %s STATE-FOLDER CONFIG-OUT SOURCE DESTINATION...\n", argv[0]);
    return 2;
  }
  QCoreApplication application(argc, argv);
  const std::filesystem::path state = argv[1], configOut = argv[2];
  const std::string source = argv[3];

  StorrowModel model(linuxModelServices(), state, false);
  RunnerServices services = defaultRunnerServices(model);
  services.notifyTransferOutcome = [](TransferOutcome) {};
  JobRunner runner(model, std::move(services));

  SavedSettings settings;
  for (int i = 4; i < argc; ++i) settings.targets.push_back(TargetItem{argv[i]});
  BenchSupport::useBenchJob(settings);
  model.setSettings(settings);

  runner.enqueueSelectedSources(std::vector<std::string>{source});
  if (model.queue().size() != 1) {
    std::fprintf(stderr, "not queued: %s\n", model.message().toStdString().c_str());
    return 1;
  }
  std::ofstream(configOut) << StorrowCore::toJson(model.queue().front().configuration).dump() << '\n';

  const auto start = std::chrono::steady_clock::now();
  model.setQueueEnabled(true);
  runner.runNextQueuedJob();
  // The runner runs its job on a worker thread and reports back through this thread's events.
  if (!QTest::qWaitFor([&] { return !model.busy(); }, 3'600'000)) return 1;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const auto& job = model.queue().front();
  std::printf("%.3f %s\n", seconds, job.status == QueueJob::Status::completed ? "completed" : job.detail.c_str());
  return job.status == QueueJob::Status::completed ? 0 : 1;
}
