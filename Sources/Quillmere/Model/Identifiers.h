// New identifiers for queue jobs, history entries and presets: the canonical upper-case text
// of a random UUID. Never fails; any thread.
#pragma once

#include <string>

namespace Quillmere {

std::string newIdentifier();

}  // namespace Quillmere
