/*
 * Forwards the public UTF-8 functions to the engine's, so both namespaces give the same answers.
 */
#include "StorrowCore/Utf8Validation.h"

#include "naming/Utf8Text.h"

namespace StorrowCore {

bool isValidUtf8(std::string_view bytes) { return engine::isValidUtf8(bytes); }

std::string replacingInvalidUtf8(std::string_view bytes) { return engine::replacingInvalidUtf8(bytes); }

}  // namespace StorrowCore
