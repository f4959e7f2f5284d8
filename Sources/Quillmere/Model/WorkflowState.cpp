// Loading the job runner's state at start-up: "queue.json" and "presets.json".
#include "Model/StorrowModel.h"

#include "Model/ModelTexts.h"

#include "StorrowCore/JsonCoding.h"

namespace Quillmere {

void StorrowModel::loadWorkflowState() {
  std::vector<QueueJob> jobs;
  if (loadStateFile(queueFile,
                    [&](std::string_view bytes) { jobs = queueFromJson(StorrowCore::json::parse(bytes)); })) {
    // Jobs that were under way when the program ended resume as interrupted ones; the file
    // keeps the old statuses until the next save.
    for (auto& job : jobs) {
      if (isBusyStatus(job.status)) {
        job.status = QueueJob::Status::interrupted;
        job.detail = ModelTexts::interruptedJobDetail;
      }
    }
    setQueue(std::move(jobs));
  }
  std::vector<WorkflowPreset> presets;
  if (loadStateFile(presetsFile,
                    [&](std::string_view bytes) { presets = presetsFromJson(StorrowCore::json::parse(bytes)); }))
    setPresets(std::move(presets));
}

}  // namespace Quillmere
