// The system's text for an errno value, for libraries built on the engine that report
// file-system failures in the engine's form "path：system text". English and thread-safe.
// Pure functions; any thread.
#pragma once

#include <string>

namespace StorrowCore {

// The English text of an errno value (strerror_l on the C locale).
std::string systemErrorText(int errorNumber);
// path + "：" + systemErrorText(errorNumber)
std::string systemErrorMessage(const std::string& path, int errorNumber);

}  // namespace StorrowCore
