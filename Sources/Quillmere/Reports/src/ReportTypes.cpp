#include "Reports/ReportTypes.h"

#include "HashAlgorithmText.h"

namespace Quillmere {

bool ReportFileInput::contentVerified() const {
  const auto outcome = StorrowCore::copyActionFromRaw(action);
  if (outcome != StorrowCore::CopyAction::copied && outcome != StorrowCore::CopyAction::skipped) return false;
  if (!computedHash) return false;
  auto length = digestTextLength(algorithm);
  if (!length || computedHash->size() != *length) return false;
  for (char c : *computedHash) {
    bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!hex) return false;
  }
  return true;
}

}  // namespace Quillmere
