// The model's services on Linux, wired once by the application entry: the mount table under
// the standard removable-media roots, Qt's file dialogs, QSettings user defaults, libcanberra
// sounds, the media metadata readers, the engine, mount-table events, udisks2 ejecting and the
// loop-device disk images; and the job runner's services with the logind sleep inhibitor.
// Main thread.
#pragma once

#include "Model/ModelServices.h"
#include "Runner/RunnerServices.h"

namespace Quillmere {

ModelServices linuxModelServices();
RunnerServices linuxRunnerServices(StorrowModel& model);

}  // namespace Quillmere
