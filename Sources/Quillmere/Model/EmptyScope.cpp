/*
 * Tests the facts in a fixed order and returns the first that applies, so a missing source
 * outranks any filter; the last text remains when no single filter is flagged.
 */
#include "Model/EmptyScope.h"

#include "Model/ModelTexts.h"

namespace Quillmere {

const char* emptyScopeMessage(const EmptyScopeFacts& facts) {
  if (!facts.sourceAvailable) return ModelTexts::sourceUnavailable;
  if (!facts.sourceHasFiles) return ModelTexts::sourceHoldsNothing;
  if (facts.mediaOnly && facts.filtersLeaveFiles) return ModelTexts::emptyScope;
  if (facts.extensionsLeaveNothing) return ModelTexts::emptyByExtensions;
  if (facts.datesLeaveNothing) return ModelTexts::emptyByDates;
  if (facts.categoriesLeaveNothing) return ModelTexts::emptyByCategories;
  return ModelTexts::emptyByFilters;
}

}  // namespace Quillmere
