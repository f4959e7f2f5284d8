/*
 * Derives progress and verdicts from a copy's stored values at each call. safeToRemove builds on
 * selectedScopeVerified, so whatever fails the second fails the first.
 */
#include "StorrowCore/CopyTypes.h"

#include <algorithm>

namespace StorrowCore {

double CopyProgress::fraction() const {
  // Avoids dividing by zero; an empty job stays at 0.
  if (totalBytes < 1) return 0;
  // Capped, so 150 bytes processed of 100 gives 1.0.
  return std::min(1.0, static_cast<double>(processedBytes) / static_cast<double>(totalBytes));
}

std::int64_t CopyReport::copiedCount() const {
  return std::count_if(records.begin(), records.end(),
                       [](const CopyRecord& r) { return r.action == CopyAction::copied; });
}

std::int64_t CopyReport::skippedCount() const {
  return std::count_if(records.begin(), records.end(),
                       [](const CopyRecord& r) { return r.action == CopyAction::skipped; });
}

bool CopyReport::selectedScopeVerified() const {
  if (status != CopyStatus::completed) return false;
  if (configuration.verify == VerificationMode::quick) return false;
  // none_of is true for an empty list, so a run without records must be refused here.
  if (records.empty()) return false;
  return std::none_of(records.begin(), records.end(),
                      [](const CopyRecord& r) { return r.action == CopyAction::skippedConflict; });
}

bool CopyReport::safeToRemove() const {
  return selectedScopeVerified() && !configuration.mediaOnly &&
         (!configuration.filter || !configuration.filter->isActive());
}

}  // namespace StorrowCore
