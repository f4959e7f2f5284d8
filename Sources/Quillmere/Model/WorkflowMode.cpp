/*
 * Maps copy modes to stored text and page labels; the reverse lookup compares against rawValue, so
 * the stored spellings live in one switch.
 */
#include "Model/WorkflowMode.h"

#include "Model/ModelTexts.h"

namespace Quillmere {

std::string_view rawValue(WorkflowMode mode) {
  switch (mode) {
    case WorkflowMode::quick: return "quick";
    case WorkflowMode::safe: return "safe";
    case WorkflowMode::dual: return "dual";
  }
  // Reached only for a value outside the enumerators, such as a bad cast.
  return "safe";
}

std::optional<WorkflowMode> workflowModeFromRaw(std::string_view text) {
  for (auto mode : allWorkflowModes)
    if (rawValue(mode) == text) return mode;
  return std::nullopt;
}

const char* workflowModeLabel(WorkflowMode mode) {
  switch (mode) {
    case WorkflowMode::quick: return ModelTexts::modeQuick;
    case WorkflowMode::safe: return ModelTexts::modeSafe;
    case WorkflowMode::dual: return ModelTexts::modeDual;
  }
  return ModelTexts::modeSafe;
}

}  // namespace Quillmere
