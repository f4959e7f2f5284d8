// Turns a failed system call into the engine's error text "path：system text". The system text
// is English and thread-safe (strerror_l on the C locale). Read errno at once after the call.
#pragma once

#include <string>

#include "StorrowCore/StorrowError.h"

namespace StorrowCore::engine {

// The English text of an errno value.
std::string systemErrorText(int errorNumber);
// path + "：" + systemErrorText(errorNumber)
std::string systemErrorMessage(const std::string& path, int errorNumber);
// StorrowError::io(systemErrorMessage(path, errorNumber))
StorrowError ioError(const std::string& path, int errorNumber);

}  // namespace StorrowCore::engine
