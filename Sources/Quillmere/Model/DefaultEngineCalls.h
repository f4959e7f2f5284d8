// The model's engine calls wired to the engine, the report reader and device recognition.
// Any thread.
#pragma once

#include "Model/EngineCalls.h"

namespace Quillmere {

EngineCalls defaultEngineCalls();

}  // namespace Quillmere
