// Turning sources and a snapshot of the settings into queued jobs.
#include <QPointer>

#include "Model/Identifiers.h"
#include "Model/JobConfiguration.h"
#include "Model/JobVolumes.h"
#include "Model/ModelTexts.h"
#include "Model/StorrowModel.h"
#include "Runner/JobRunner.h"
#include "Runner/RunnerTexts.h"
#include "StorrowCore/NameLimit.h"

namespace Quillmere {

// An empty `paths` is still passed on as a list, so it queues nothing rather than falling back on
// the selected source.
void JobRunner::enqueueSources(const QStringList& paths) {
  std::vector<std::string> list;
  for (const auto& path : paths) list.push_back(path.toStdString());
  enqueueSelectedSources(list);
}

// Without `paths` the model's selected source is used, if there is one. Settings and resume folder
// are copied here and carried through any background recognition, so changing them meanwhile does
// not affect the jobs of this call.
void JobRunner::enqueueSelectedSources(const std::optional<std::vector<std::string>>& paths) {
  SavedSettings snapshot = model_.settings();
  if (snapshot.targets.empty()) {
    model_.setMessage(QString::fromUtf8(RunnerTexts::noDestinations));
    return;
  }
  if (snapshot.mode == WorkflowMode::dual && snapshot.targets.size() < 2) {
    model_.setMessage(QString::fromUtf8(RunnerTexts::dualNeedsTwo));
    return;
  }
  std::vector<std::string> sources;
  if (paths)
    sources = *paths;
  else if (!model_.selectedSource().isEmpty())
    sources.push_back(model_.selectedSource().toStdString());
  std::optional<std::string> resume;
  if (!model_.resumeFolder().isEmpty()) resume = model_.resumeFolder().toStdString();

  std::vector<std::string> unknown;
  for (const auto& path : sources)
    if (!model_.deviceRecognitions().count(path)) unknown.push_back(path);
  // Scanning a source is worth the wait only when the folder template uses the device; otherwise
  // an unrecognized source is queued at once with an empty device value.
  if (snapshot.directoryTemplate.find("{device}") != std::string::npos && !unknown.empty()) {
    model_.setMessage(QString::fromUtf8(RunnerTexts::recognizingDevices));
    recognizeThenEnqueue(std::move(sources), std::move(unknown), std::move(snapshot), std::move(resume),
                         model_.deviceRecognitions());
    return;
  }
  enqueueResolvedSources(sources, snapshot, resume, model_.deviceRecognitions());
}

// Handles one unknown source per call, then calls itself from the main thread with a shorter list.
// With A and B unknown, the first call scans A, the second scans B, and the third finds the list
// empty, queues all the sources and starts the queue, as the original caller has long returned by
// then.
void JobRunner::recognizeThenEnqueue(std::vector<std::string> sources, std::vector<std::string> unknown,
                                     SavedSettings snapshot, std::optional<std::string> resume,
                                     std::map<std::string, DeviceRecognition> recognized) {
  if (unknown.empty()) {
    enqueueResolvedSources(sources, snapshot, resume, recognized);
    runNextQueuedJob();
    return;
  }
  // One source at a time, off the main thread; the result is stored here, on the main thread.
  auto path = unknown.front();
  unknown.erase(unknown.begin());
  // The runner may be destroyed while the scan runs; this pointer then turns null and the posted
  // call drops the result. The engine calls are copied for the worker, so it does not reach
  // through the model for them.
  QPointer<JobRunner> self(this);
  auto engine = model_.services().engine;
  QPointer<StorrowModel> model(&model_);
  model_.threadPool().start([=]() mutable {
    DeviceRecognition recognition;
    try {
      StorrowCore::CopyControl control;
      auto scan = engine.scan(path, false, std::nullopt, control);
      std::vector<std::string> relative;
      relative.reserve(scan.files.size());
      for (const auto& file : scan.files) relative.push_back(file.relativePath);
      // The control is local and a default stop token can never be triggered, so nothing outside
      // cuts this recognition short.
      recognition = engine.detectDevices(path, relative, std::stop_token());
    } catch (const std::exception&) {
      // A source that cannot be scanned is queued with an empty device value.
    }
    if (!model) return;
    QMetaObject::invokeMethod(
        model.data(),
        [=]() mutable {
          if (!self) return;
          // Kept twice: the last step of this chain reads the map passed along, while the model's
          // entry spares later calls the scan.
          recognized[path] = recognition;
          self->model_.setDeviceRecognition(path, recognition);
          self->recognizeThenEnqueue(std::move(sources), std::move(unknown), std::move(snapshot), std::move(resume),
                                     std::move(recognized));
        },
        Qt::QueuedConnection);
  });
}

// Builds one job per source that passes the checks. A source that fails one sets a message and is
// skipped while the rest go on, so with several failures the later message replaces the earlier.
// Jobs are added to a copy of the queue, which is put back and saved once at the end.
void JobRunner::enqueueResolvedSources(const std::vector<std::string>& paths, const SavedSettings& settings,
                                       const std::optional<std::string>& resume,
                                       const std::map<std::string, DeviceRecognition>& recognized) {
  auto& volumes = *model_.services().volumes;
  auto jobs = model_.queue();
  for (const auto& path : paths) {
    std::filesystem::path url(path);
    if (!url.is_absolute()) {
      model_.setMessage(QString::fromUtf8(ModelTexts::sourceNotAbsolute) + QString::fromStdString(path));
      continue;
    }
    std::error_code ec;
    // With an error code this does not throw: a path that cannot be examined yields false and is
    // reported as unavailable.
    if (!std::filesystem::exists(url, ec)) {
      model_.setMessage(QString::fromUtf8(RunnerTexts::sourceUnavailable) + QString::fromStdString(path));
      continue;
    }
    auto found = recognized.find(path);
    const std::string device = found == recognized.end() ? std::string() : found->second.folderDevice();
    auto values = templateValues(settings, device);
    std::string folder;
    // A resume folder is taken as it stands for every source, with no template rendered, but it
    // still has to pass the name length check below.
    if (resume) {
      folder = *resume;
    } else {
      try {
        folder = model_.services().engine.renderFolder(folderTemplate(settings), values, url, services_.now());
      } catch (const std::exception& error) {
        model_.setMessage(QString::fromUtf8(RunnerTexts::templateInvalid) + QString::fromUtf8(error.what()));
        continue;
      }
    }
    if (auto name = StorrowCore::overlongName(folder)) {
      model_.setMessage(QString::fromUtf8(RunnerTexts::folderNameTooLong) + QString::fromStdString(*name));
      continue;
    }
    QueueJob job;
    job.id = newIdentifier();
    job.source = path;
    for (const auto& target : settings.targets) job.targets.push_back(target.path);
    job.namespace_ = folder;
    job.configuration = model_.makeConfiguration(url, folder, settings, device);
    job.status = QueueJob::Status::queued;
    job.detail = ModelTexts::waitingToStart;
    job.cameraLabel = settings.cameraLabel;
    job.cardLabel = values.at("card");
    job.project = settings.project;
    job.createdAt = services_.now();
    // Separate from `job.id`: this is the identifier the engine run gives to the job's report.
    job.historyID = newIdentifier();
    recordVolumes(job, volumes);
    jobs.push_back(std::move(job));
  }
  // The queue is set before it is saved, so that the save covers the new jobs.
  model_.setQueue(std::move(jobs));
  model_.saveQueue();
}

}  // namespace Quillmere
