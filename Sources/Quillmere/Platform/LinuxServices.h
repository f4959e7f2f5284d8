// The model's services on Linux, wired once by the application entry: the mount table under
// the standard removable-media roots, Qt's file dialogs, QSettings user defaults, libcanberra
// sounds, the media metadata readers and the engine. Main thread.
#pragma once

#include "Model/ModelServices.h"

namespace Quillmere {

ModelServices linuxModelServices();

}  // namespace Quillmere
