/*
 * Forwards the outer namespace's error-text functions to the engine's; the engine:: prefix
 * prevents them from calling themselves.
 */
#include "StorrowCore/SystemErrorText.h"

#include "system/SystemError.h"

namespace StorrowCore {

std::string systemErrorText(int errorNumber) { return engine::systemErrorText(errorNumber); }

std::string systemErrorMessage(const std::string& path, int errorNumber) {
  return engine::systemErrorMessage(path, errorNumber);
}

}  // namespace StorrowCore
