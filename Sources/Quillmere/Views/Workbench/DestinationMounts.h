// The destination cards' questions to the mount table, answered from the model's volume
// service and the volumes the active job recorded when it was queued. Main thread.
#pragma once

#include "Views/Workbench/TargetStatusModel.h"

namespace Quillmere {

class StorrowModel;

// The model outlives the answers' use.
TargetStatusModel::MountQuestions destinationMountQuestions(StorrowModel& model);

}  // namespace Quillmere
